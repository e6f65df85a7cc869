#pragma once

#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/math/Color.h"

namespace tako {

// A scene's lighting, as a data asset: the ambient sky colour. Its file ("x.lighting.json"):
//   {"m_AmbientSkyColor": "#9FB8D6"}
// (or [r, g, b(, a)] in 0..1). RegisterCameraTypes() installs the loader.
class SceneLightingSettings : public Asset {
public:
    SceneLightingSettings(std::string name, Color ambientSkyColor, std::string path = {})
        : Asset(std::move(name), std::move(path)), m_AmbientSkyColor(ambientSkyColor) {}

    // Null after an error that names the file and what is wrong.
    static std::unique_ptr<SceneLightingSettings> Load(const std::string& path);

    const Color m_AmbientSkyColor;
};

}  // namespace tako
