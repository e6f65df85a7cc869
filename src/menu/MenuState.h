#pragma once

#include <cstdint>

namespace tako {

// The menu page to open on entering the main menu: the saved "MenuState".
enum class MenuState : std::int32_t {
    Start = 0,
    MainMenu = 1,
    ChapterMenu = 2,
    CutsceneMenu = 3,
    CreditsMenu = 4,
    SettingsMenu = 5,
    LevelMenu = 6,
};

}  // namespace tako
