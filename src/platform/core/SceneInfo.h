#pragma once

#include <string>

namespace tako {

// What game code sees of a scene: Name ("Level1"), Path ("scenes/Level1.json") and BuildIndex (-1 when the
// scene is not in the build list). An invalid scene has Handle 0 and an empty name.
struct SceneInfo {
    std::string Name;
    std::string Path;
    int BuildIndex = -1;
    int Handle = 0;

    bool IsValid() const { return Handle != 0; }
    bool operator==(const SceneInfo& other) const { return Handle == other.Handle; }
};

}  // namespace tako
