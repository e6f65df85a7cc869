#pragma once

#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vec4.h"
#include "platform/render/ShaderProperties.h"

namespace tako {

class Texture;

// Per-renderer (or per material slot) overrides of shader values, applied over the material without
// copying it. A plain value: renderers keep their own copy (SetPropertyBlock copies it in).
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view name, Color value) { _properties.SetColor(name, value); }
    void SetFloat(std::string_view name, float value) { _properties.SetFloat(name, value); }
    void SetInt(std::string_view name, int value) { _properties.SetFloat(name, static_cast<float>(value)); }
    void SetVector(std::string_view name, Vec4 value) { _properties.SetVector(name, value); }
    void SetTexture(std::string_view name, const Texture* texture) { _properties.SetTexture(name, texture); }

    // Unset names read clear / 0 / zero / null.
    Color GetColor(std::string_view name) const { return _properties.FindColor(name).value_or(Color::Clear()); }
    float GetFloat(std::string_view name) const { return _properties.FindFloat(name).value_or(0.0f); }
    Vec4 GetVector(std::string_view name) const { return _properties.FindVector(name).value_or(Vec4{}); }
    const Texture* GetTexture(std::string_view name) const { return _properties.FindTexture(name).value_or(nullptr); }
    bool HasProperty(std::string_view name) const { return _properties.Has(name); }

    void Clear() { _properties.Clear(); }
    bool IsEmpty() const { return _properties.Empty(); }

    const ShaderProperties& Properties() const { return _properties; }
    ShaderProperties& Properties() { return _properties; }

private:
    ShaderProperties _properties;
};

}  // namespace tako
