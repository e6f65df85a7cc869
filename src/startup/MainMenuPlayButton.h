#pragma once

#include "platform/core/Component.h"

namespace tako {

// The main menu's play button, until the chapter and level pages exist: its click starts the highest unlocked
// level through the menu's "LevelManager". One press per scene.
class MainMenuPlayButton : public Component {
    TAKO_COMPONENT(MainMenuPlayButton, Component)

public:
    static constexpr const char* LevelManagerName = "LevelManager";

    void GoToScene();

    bool Pressed() const { return _pressed; }

private:
    bool _pressed = false;
};

}  // namespace tako
