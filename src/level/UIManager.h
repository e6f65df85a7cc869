#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tako {

class GameLevelManager;
class SceneObject;

// The level's user-interface root: finds its screen fader, level-complete screen and pause menu children and
// the level manager when created, and hands the level manager to the level-complete screen before the first
// frame (its Next button goes on to the next level).
class UIManager : public Component {
    TAKO_COMPONENT(UIManager, Component)

public:
    void Created() override;
    void Start() override;

    SceneObject* ScreenFaderObj() const { return _screenfaderObj.Get(); }
    SceneObject* LevelCompleteObj() const { return _levelCompleteObj.Get(); }
    SceneObject* PauseMenuObj() const { return _pauseMenuObj.Get(); }

    static void Fields(FieldList<UIManager>& f);

private:
    Ref<SceneObject> _screenfaderObj;
    Ref<SceneObject> _levelCompleteObj;
    Ref<SceneObject> _pauseMenuObj;
    Ref<GameLevelManager> _levelManager;
};

}  // namespace tako
