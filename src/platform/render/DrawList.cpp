/*
 * Answers questions about a single draw item: whether it counts as transparent, and which value a
 * shader name resolves to. Lookups go from the most specific source to the globals, and the final
 * colour is built on them.
 */
#include "platform/render/DrawList.h"

#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Shader.h"

namespace tako {

bool DrawItem::Transparent() const {
    // Sprites and masks ignore their queue here; for other kinds 2499 is still opaque and 2500 is
    // not.
    return kind == DrawKind::Sprite || kind == DrawKind::SpriteMask || renderQueue >= Material::FirstTransparentQueue;
}

const ShaderProperty* DrawItem::FindProperty(std::string_view name) const {
    if (slotBlock != nullptr) {
        if (const ShaderProperty* p = slotBlock->Properties().Find(name)) return p;
    }
    if (rendererBlock != nullptr) {
        if (const ShaderProperty* p = rendererBlock->Properties().Find(name)) return p;
    }
    if (material != nullptr) {
        if (const ShaderProperty* p = material->Properties().Find(name)) return p;
    }
    return Shader::Globals().Find(name);
}

Color DrawItem::DrawColor() const {
    Color c = Color::White();
    const ShaderProperty* p = FindProperty("_Color");
    if (p == nullptr) p = FindProperty("_BaseColor");
    if (p != nullptr && p->kind != ShaderPropertyKind::Texture) {
        // A float fills all four channels, so 0.5 gives alpha 0.5 too.
        c = p->kind == ShaderPropertyKind::Float ? Color(p->floatValue, p->floatValue, p->floatValue, p->floatValue)
                                                 : Color::FromVec4(p->vectorValue);
    }
    // Lines are tinted like sprites.
    if (kind == DrawKind::Sprite || kind == DrawKind::Line) c = c * color;
    return c;
}

}  // namespace tako
