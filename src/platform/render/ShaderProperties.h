#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vec4.h"

namespace tako {

class Texture;

enum class ShaderPropertyKind { Float, Vector, Color, Texture };

// One named shader value. Colours and vectors are kept apart so a backend knows how to bind them.
struct ShaderProperty {
    std::string name;
    ShaderPropertyKind kind = ShaderPropertyKind::Float;
    float floatValue = 0.0f;
    Vec4 vectorValue;  // Vector and Color (r, g, b, a in x, y, z, w)
    Ref<Texture> texture;  // weak: a destroyed render texture reads null

    const Texture* TextureValue() const { return texture.Get(); }
};

// Named shader values, in the order they were first set (materials, property blocks, globals).
class ShaderProperties {
public:
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, Vec4 value);
    void SetColor(std::string_view name, Color value);
    void SetTexture(std::string_view name, const Texture* texture);

    // A colour read as a float gives its red; a float read as a colour gives (v, v, v, v).
    std::optional<float> FindFloat(std::string_view name) const;
    std::optional<Vec4> FindVector(std::string_view name) const;
    std::optional<Color> FindColor(std::string_view name) const;
    // nullopt when the name is unset; a set-to-null texture gives a null pointer.
    std::optional<const Texture*> FindTexture(std::string_view name) const;

    const ShaderProperty* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    bool Remove(std::string_view name);
    void Clear() { _items.clear(); }
    bool Empty() const { return _items.empty(); }
    const std::vector<ShaderProperty>& Items() const { return _items; }

    // Every entry of `over` replaces or joins this set.
    void Overlay(const ShaderProperties& over);

private:
    ShaderProperty& Slot(std::string_view name);
    std::vector<ShaderProperty> _items;
};

}  // namespace tako
