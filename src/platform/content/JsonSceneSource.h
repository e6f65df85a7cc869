#pragma once

#include <string_view>

#include "platform/core/SceneSource.h"

namespace tako {

// Scenes from the content folder: scene "Name" is the file scenes/Name.json (found through Resources).
class JsonSceneSource final : public SceneSource {
public:
    // The one source registered with the scene manager by Install().
    static JsonSceneSource& Instance();
    // Adds Instance() to Scenes (idempotent).
    static void Install();

    bool HasScene(std::string_view name) const override;
    bool BuildScene(std::string_view name) override;
};

}  // namespace tako
