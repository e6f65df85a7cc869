/*
 * Keeps named values in a flat list searched from the front, with at most one entry per name. The
 * setters go through Slot, which finds or adds the entry, then write the kind and the field that
 * belongs to it. The typed readers go through Find and use the kind to decide which field to read
 * or convert.
 */
#include "platform/render/ShaderProperties.h"

#include <algorithm>

#include "platform/render/Texture.h"

namespace tako {

// A new name joins at the end, which keeps first-set order. The reference lasts only until the
// list next grows or shrinks, so callers fill it at once.
ShaderProperty& ShaderProperties::Slot(std::string_view name) {
    for (ShaderProperty& p : _items) {
        if (p.name == name) {
            return p;
        }
    }
    ShaderProperty& p = _items.emplace_back();
    p.name = std::string(name);
    return p;
}

void ShaderProperties::SetFloat(std::string_view name, float value) {
    // Fields of an earlier kind keep their old contents; the kind alone says which one counts.
    ShaderProperty& p = Slot(name);
    p.kind = ShaderPropertyKind::Float;
    p.floatValue = value;
}

void ShaderProperties::SetVector(std::string_view name, Vec4 value) {
    ShaderProperty& p = Slot(name);
    p.kind = ShaderPropertyKind::Vector;
    p.vectorValue = value;
}

void ShaderProperties::SetColor(std::string_view name, Color value) {
    ShaderProperty& p = Slot(name);
    p.kind = ShaderPropertyKind::Color;
    p.vectorValue = value.ToVec4();
}

void ShaderProperties::SetTexture(std::string_view name, const Texture* texture) {
    ShaderProperty& p = Slot(name);
    p.kind = ShaderPropertyKind::Texture;
    p.texture = Ref<Texture>(const_cast<Texture*>(texture));
}

const ShaderProperty* ShaderProperties::Find(std::string_view name) const {
    for (const ShaderProperty& p : _items) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

std::optional<float> ShaderProperties::FindFloat(std::string_view name) const {
    const ShaderProperty* p = Find(name);
    if (p == nullptr || p->kind == ShaderPropertyKind::Texture) {
        return std::nullopt;
    }
    return p->kind == ShaderPropertyKind::Float ? p->floatValue : p->vectorValue.x;
}

std::optional<Vec4> ShaderProperties::FindVector(std::string_view name) const {
    const ShaderProperty* p = Find(name);
    if (p == nullptr || p->kind == ShaderPropertyKind::Texture) {
        return std::nullopt;
    }
    // A float spreads over all four parts: 2 reads as (2, 2, 2, 2).
    if (p->kind == ShaderPropertyKind::Float) {
        return Vec4{p->floatValue, p->floatValue, p->floatValue, p->floatValue};
    }
    return p->vectorValue;
}

std::optional<Color> ShaderProperties::FindColor(std::string_view name) const {
    const std::optional<Vec4> v = FindVector(name);
    if (!v) {
        return std::nullopt;
    }
    return Color::FromVec4(*v);
}

std::optional<const Texture*> ShaderProperties::FindTexture(std::string_view name) const {
    const ShaderProperty* p = Find(name);
    if (p == nullptr || p->kind != ShaderPropertyKind::Texture) {
        return std::nullopt;
    }
    return p->texture.Get();
}

bool ShaderProperties::Remove(std::string_view name) {
    const auto it = std::find_if(_items.begin(), _items.end(), [&](const ShaderProperty& p) { return p.name == name; });
    if (it == _items.end()) {
        return false;
    }
    _items.erase(it);
    return true;
}

// Copies whole entries, kind included. Laying {b: colour, c: float} over {a: float, b: float}
// gives a float, b colour, c float, in that order.
void ShaderProperties::Overlay(const ShaderProperties& over) {
    for (const ShaderProperty& p : over._items) {
        ShaderProperty& mine = Slot(p.name);
        mine = p;
    }
}

}  // namespace tako
