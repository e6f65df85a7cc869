#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tako {

class GameLevelManager;

// The step limit of a level: once the selected character has walked more nodes than `limitNum`, play stops
// (the level's player input is switched off) and the panel "morethanlimit" offers a retry or the way back.
// The limit is the menu's step limit (`MenuData::StepLimit`) of the level's step target, saved under the build
// index in "ChapterBoundary", in the chosen chapter; a level without a stored target has no limit.
class Morethancontrol : public Component {
    TAKO_COMPONENT(Morethancontrol, Component)

public:
    static constexpr const char* PanelName = "morethanlimit";

    void Created() override;
    void Update() override;

    bool HasLimit() const { return limitNum >= 0; }
    // -1 when the level has no limit.
    double limitNum = -1;

    static void Fields(FieldList<Morethancontrol>& f);

private:
    Ref<SceneObject> MoreThanlimit;
    Ref<GameLevelManager> _levelManager;
    bool _reached = false;
};

}  // namespace tako
