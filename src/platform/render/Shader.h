#pragma once

#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vec4.h"
#include "platform/render/ShaderProperties.h"

namespace tako {

class Texture;

// Values every shader can read by name ("_InsideDepthTexture"), below materials and property blocks.
class Shader {
public:
    static void SetGlobalTexture(std::string_view name, const Texture* texture);
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalVector(std::string_view name, Vec4 value);
    static void SetGlobalColor(std::string_view name, Color value);
    static const Texture* GetGlobalTexture(std::string_view name);
    static float GetGlobalFloat(std::string_view name);
    static const ShaderProperties& Globals();
    // Drops every global (tests, scene resets).
    static void ClearGlobals();
};

}  // namespace tako
