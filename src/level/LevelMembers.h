#pragma once

#include <array>
#include <string_view>

namespace tako {

// An object the level manager finds by its scene path when it is created: the path, the registered type of the
// component it takes from there (empty: the object alone is required), and the error it logs when that is
// missing. The content checker requires the same of every level scene.
struct LevelMember {
    std::string_view path;
    std::string_view component;
    std::string_view missing;

    // The path as names from a scene root down (without the "/" that anchors some paths at a root).
    constexpr std::string_view RootPath() const { return path.starts_with('/') ? path.substr(1) : path; }
};

namespace LevelMembers {

inline constexpr LevelMember InsideCubeManager{"/MapManager/InsideMap/InsideCubeManager", "CubeManager",
                                               "No inside Cube Manager found"};
inline constexpr LevelMember OutsideCubeManager{"/MapManager/OutsideMap/OutsideCubeManager", "CubeManager",
                                                "No outside Cube Manager found"};
inline constexpr LevelMember InsideObstacleManager{"/MapManager/InsideMap/ObstacleManager", "ObstacleManager",
                                                   "No inside Obstacle Manager found"};
inline constexpr LevelMember OutsideObstacleManager{"/MapManager/OutsideMap/ObstacleManager", "ObstacleManager",
                                                    "No outside Obstacle Manager found"};
inline constexpr LevelMember Mechanic{"MechanicManager", "MechanicManager", "No Mechanic Manager found"};
inline constexpr LevelMember UI{"UIManager", "UIManager", "No UI Manager found"};
// On the level manager's own object.
inline constexpr LevelMember Asset{"GameLevelManager", "LevelAsset", "No Level Asset found"};
// The input component there depends on the platform (touch or keyboard).
inline constexpr LevelMember Input{"InputManager", "", "No Player input found"};
// One error when either is missing.
inline constexpr LevelMember InsideEventTriggers{"/MapManager/InsideMap/InsideEventTriggers", "",
                                                 "Event triggers not found"};
inline constexpr LevelMember OutsideEventTriggers{"/MapManager/OutsideMap/OutsideEventTriggers", "",
                                                  "Event triggers not found"};
inline constexpr LevelMember MainCamera{"Camera/Main", "Camera", "No main camera found"};
inline constexpr LevelMember ViewSlider{"InputManager/Slider", "Slider", "No Slider found"};
inline constexpr LevelMember EventObjectSequencers{"EventObjectSequencers", "", "No event object sequencer found"};

inline constexpr std::array All{InsideCubeManager,   OutsideCubeManager, InsideObstacleManager,
                                OutsideObstacleManager, Mechanic,        UI,
                                Asset,               Input,              InsideEventTriggers,
                                OutsideEventTriggers, MainCamera,        ViewSlider,
                                EventObjectSequencers};

}  // namespace LevelMembers

}  // namespace tako
