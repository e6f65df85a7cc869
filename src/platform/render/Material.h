#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Asset.h"
#include "platform/math/Color.h"
#include "platform/math/Vec4.h"
#include "platform/render/ShaderProperties.h"

namespace tako {

class Texture;

// A shader name with its named values and a render queue. Content materials are shared assets; a renderer
// that needs its own values uses a property block or an instance copy (Instantiate).
class Material : public Asset {
public:
    static constexpr int OpaqueQueue = 2000;
    static constexpr int TransparentQueue = 3000;
    // Queues from this value on are drawn back to front after the opaque ones.
    static constexpr int FirstTransparentQueue = 2500;

    explicit Material(std::string shader, std::string name = {}, std::string path = {});

    // A copy with its own values (name + " (Instance)"), owned by the caller.
    static std::shared_ptr<Material> Instantiate(const Material& source);
    // Reads a ".mat.json" content file: {"shader", "renderQueue", "color", "floats", "vectors", "colors",
    // "textures"}. Null after a platform error when it is missing or malformed.
    static std::unique_ptr<Material> Load(const std::string& path);

    const std::string& Shader() const { return _shader; }
    void SetShader(std::string shader);

    // The explicit queue, or the shader's: transparent for shader names that contain "Transparent",
    // "Sprite", "Particle", "UI" or "Fade", else opaque.
    int RenderQueue() const;
    // -1 returns to the shader's queue.
    void SetRenderQueue(int queue) { _renderQueue = queue; }

    // "_Color" (white when unset).
    Color GetColor() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    // "_MainTex".
    const Texture* MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(const Texture* t) { SetTexture("_MainTex", t); }

    void SetColor(std::string_view name, Color value) { _properties.SetColor(name, value); }
    void SetFloat(std::string_view name, float value) { _properties.SetFloat(name, value); }
    void SetInt(std::string_view name, int value) { _properties.SetFloat(name, static_cast<float>(value)); }
    void SetVector(std::string_view name, Vec4 value) { _properties.SetVector(name, value); }
    void SetTexture(std::string_view name, const Texture* texture) { _properties.SetTexture(name, texture); }
    // Unset names read white / 0 / zero / null.
    Color GetColor(std::string_view name) const { return _properties.FindColor(name).value_or(Color::White()); }
    float GetFloat(std::string_view name) const { return _properties.FindFloat(name).value_or(0.0f); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    Vec4 GetVector(std::string_view name) const { return _properties.FindVector(name).value_or(Vec4{}); }
    const Texture* GetTexture(std::string_view name) const { return _properties.FindTexture(name).value_or(nullptr); }
    bool HasProperty(std::string_view name) const { return _properties.Has(name); }

    const ShaderProperties& Properties() const { return _properties; }
    ShaderProperties& Properties() { return _properties; }

private:
    std::string _shader;
    int _renderQueue = -1;
    int _shaderQueue = OpaqueQueue;  // from the shader name
    ShaderProperties _properties;
};

}  // namespace tako
