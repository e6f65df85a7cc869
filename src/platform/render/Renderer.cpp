/*
 * Holds what the drawable components share: material slots, property overrides and the filling of
 * draw items. Each slot has a shared material, an optional instance that replaces it, and an
 * optional property block, kept in parallel vectors that EnsureSlots brings to the same length.
 * Reads go through MaterialAt and SlotBlock, which tolerate vectors of differing length, so const
 * methods need no resizing. Values resolve from the slot's block, then the renderer's block, then
 * the material. Enabling a renderer puts it in the registry from which the render system collects
 * draws.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <charconv>

#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderRegistry.h"

namespace tako {

void Renderer::Enabled() { RenderRegistry::Renderers().Add(*this); }
void Renderer::Disabled() { RenderRegistry::Renderers().Remove(*this); }

// Must run before _instances or _slotBlocks is indexed by a material slot. When the material list
// has shrunk, the instances and blocks of the removed slots are dropped.
void Renderer::EnsureSlots() {
    _instances.resize(_materials.size());
    _slotBlocks.resize(_materials.size());
}

std::vector<Material*> Renderer::Materials() const {
    std::vector<Material*> out;
    out.reserve(_materials.size());
    for (int i = 0; i < MaterialCount(); ++i) out.push_back(MaterialAt(i));
    return out;
}

Material* Renderer::SharedMaterial(int slot) const {
    if (slot < 0 || slot >= MaterialCount()) return nullptr;
    return _materials[static_cast<std::size_t>(slot)].Get();
}

// A slot past the end grows the list, leaving any slots between without a material; a negative
// slot is ignored.
void Renderer::SetSharedMaterial(Material* material, int slot) {
    if (slot < 0) return;
    if (slot >= MaterialCount()) _materials.resize(static_cast<std::size_t>(slot) + 1);
    EnsureSlots();
    _materials[static_cast<std::size_t>(slot)] = material;
    // Without this MaterialAt would go on returning the instance made from the previous material.
    // Pointers obtained earlier from GetMaterial for this slot must not be used afterwards.
    _instances[static_cast<std::size_t>(slot)].reset();
}

// Every instance is dropped, but property blocks stay with their slot index as long as that slot
// still exists.
void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    _materials.assign(materials.begin(), materials.end());
    _instances.clear();
    EnsureSlots();
}

// The first call makes an instance from the shared material, and from then on MaterialAt draws
// with it. An empty slot returns null and is tried again on the next call.
Material* Renderer::GetMaterial(int slot) {
    if (slot < 0 || slot >= MaterialCount()) return nullptr;
    EnsureSlots();
    auto& instance = _instances[static_cast<std::size_t>(slot)];
    if (!instance) {
        Material* shared = _materials[static_cast<std::size_t>(slot)].Get();
        if (shared == nullptr) return nullptr;
        instance = Material::Instantiate(*shared);
    }
    return instance.get();
}

Material* Renderer::MaterialAt(int slot) const {
    if (slot < 0 || slot >= MaterialCount()) return nullptr;
    const auto s = static_cast<std::size_t>(slot);
    // The length is checked because _materials can be filled through Fields without EnsureSlots
    // having run.
    if (s < _instances.size() && _instances[s]) return _instances[s].get();
    return _materials[s].Get();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    _block = block;
    // Setting an empty block is how the override is removed.
    _hasBlock = !block.IsEmpty();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int slot) {
    if (slot < 0 || slot >= MaterialCount()) {
        Log::PlatformWarning("Renderer: \"" + Name() + "\" has no material slot " + std::to_string(slot));
        return;
    }
    EnsureSlots();
    auto& target = _slotBlocks[static_cast<std::size_t>(slot)];
    if (block.IsEmpty()) {
        target.reset();
    } else {
        target = block;
    }
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const { out = _hasBlock ? _block : MaterialPropertyBlock(); }

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int slot) const {
    const MaterialPropertyBlock* block = SlotBlock(slot);
    out = block != nullptr ? *block : MaterialPropertyBlock();
}

bool Renderer::HasPropertyBlock(int slot) const { return SlotBlock(slot) != nullptr; }

// The pointer leads into _slotBlocks, so it holds only until the vector is resized or the slot's
// block is reset.
const MaterialPropertyBlock* Renderer::SlotBlock(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= _slotBlocks.size()) return nullptr;
    const auto& b = _slotBlocks[static_cast<std::size_t>(slot)];
    return b ? &*b : nullptr;
}

// Layers are applied weakest first, so a property in the slot's block replaces the same one from
// the renderer's block or the material.
ShaderProperties Renderer::EffectiveProperties(int slot) const {
    ShaderProperties out;
    if (const Material* m = MaterialAt(slot)) out = m->Properties();
    if (_hasBlock) out.Overlay(_block.Properties());
    if (const MaterialPropertyBlock* b = SlotBlock(slot)) out.Overlay(b->Properties());
    return out;
}

// Looks from the strongest layer down and stops at the first hit, which avoids building the merged
// set. A colour found nowhere is white.
Color Renderer::EffectiveColor(int slot, std::string_view name) const {
    if (const MaterialPropertyBlock* b = SlotBlock(slot)) {
        if (auto c = b->Properties().FindColor(name)) return *c;
    }
    if (_hasBlock) {
        if (auto c = _block.Properties().FindColor(name)) return *c;
    }
    if (const Material* m = MaterialAt(slot)) {
        if (auto c = m->Properties().FindColor(name)) return *c;
    }
    return Color::White();
}

std::optional<float> Renderer::EffectiveFloat(int slot, std::string_view name) const {
    if (const MaterialPropertyBlock* b = SlotBlock(slot)) {
        if (auto v = b->Properties().FindFloat(name)) return v;
    }
    if (_hasBlock) {
        if (auto v = _block.Properties().FindFloat(name)) return v;
    }
    if (const Material* m = MaterialAt(slot)) return m->Properties().FindFloat(name);
    return std::nullopt;
}

// The fallback for renderers without their own extent: a default box moved to the object's
// position.
Bounds Renderer::WorldBounds() const {
    Bounds b;
    b.center = GetTransform().Position();
    return b;
}

void Renderer::AppendDraws(const CameraView&, std::vector<DrawItem>&) const {}

// Leaves the kind and geometry to the caller and the depth to BuildView. The item keeps pointers
// to the material and blocks, so these must not change hands before it is drawn.
void Renderer::FillDraw(DrawItem& item, int slot) const {
    item.renderer = this;
    item.slot = slot;
    item.material = MaterialAt(slot);
    item.rendererBlock = RendererBlock();
    item.slotBlock = SlotBlock(slot);
    item.localToWorld = GetTransform().LocalToWorld();
    item.renderQueue = item.material != nullptr ? item.material->RenderQueue() : Material::OpaqueQueue;
    item.sortingOrder = _sortingOrder;
}

void Renderer::AppendMeshDraws(const Mesh& mesh, DrawKind kind, std::vector<DrawItem>& out) const {
    // At least one draw is made even with no materials. Three slots on two submeshes draw
    // submeshes 0, 1, 1; one slot on three submeshes draws only submesh 0.
    const int slots = std::max(MaterialCount(), 1);
    const int subMeshes = std::max(mesh.SubMeshCount(), 1);
    for (int slot = 0; slot < slots; ++slot) {
        DrawItem& item = out.emplace_back();
        FillDraw(item, slot);
        item.kind = kind;
        item.mesh = &mesh;
        item.subMesh = std::min(slot, subMeshes - 1);
    }
}

// Accepts "material.<name>" for slot 0 or "materials[<n>].<name>", with an optional channel
// ending. "materials[2]._Tint.g" sets channel 1 of "_Tint" in slot 2. Returns false, changing
// nothing, if the path or slot does not fit.
bool Renderer::SetAnimatedMaterialFloat(std::string_view property, float value) {
    int slot = 0;
    if (property.starts_with("material.")) {
        property.remove_prefix(9);
    } else if (property.starts_with("materials[")) {
        property.remove_prefix(10);
        const auto close = property.find("].");
        if (close == std::string_view::npos) return false;
        const auto [end, ec] = std::from_chars(property.data(), property.data() + close, slot);
        // The number must fill the brackets: "2x" stops early and an overflowing value sets ec. A
        // negative number parses but fails the range check below.
        if (ec != std::errc() || end != property.data() + close) return false;
        property.remove_prefix(close + 2);
    } else {
        return false;
    }
    if (slot < 0 || slot >= MaterialCount() || property.empty()) return false;
    int channel = -1;
    // More than two characters are required so that a name remains once the ending is cut. An
    // unknown letter, as in "_Tint.q", leaves the whole text as a float property's name.
    if (property.size() > 2 && property[property.size() - 2] == '.') {
        switch (property.back()) {
            case 'r': case 'x': channel = 0; break;
            case 'g': case 'y': channel = 1; break;
            case 'b': case 'z': channel = 2; break;
            case 'a': case 'w': channel = 3; break;
            default: break;
        }
        if (channel >= 0) property.remove_suffix(2);
    }
    EnsureSlots();
    auto& block = _slotBlocks[static_cast<std::size_t>(slot)];
    // Writing to the slot's block leaves the material itself unchanged.
    if (!block) block.emplace();
    if (channel < 0) {
        block->SetFloat(property, value);
        return true;
    }
    // Start from the value as drawn so the other channels keep theirs.
    Color c = EffectiveColor(slot, property);
    float* channels[4] = {&c.r, &c.g, &c.b, &c.a};
    *channels[channel] = value;
    // An existing vector entry in this block stays a vector; otherwise the value is stored as a
    // colour. Drawn white with ".g" set to 0.5 becomes (1, 0.5, 1, 1).
    const ShaderProperty* existing = block->Properties().Find(property);
    if (existing != nullptr && existing->kind == ShaderPropertyKind::Vector) {
        block->SetVector(property, c.ToVec4());
    } else {
        block->SetColor(property, c);
    }
    return true;
}

// Instances and property blocks are not listed, so they are not reachable as fields.
void Renderer::Fields(FieldList<Renderer>& f) {
    f.Add("materials", &Renderer::_materials)
        .Add("sortingOrder", &Renderer::_sortingOrder)
        .Enum("shadowCastingMode", &Renderer::_shadowCasting, {"Off", "On", "TwoSided", "ShadowsOnly"})
        .Add("receiveShadows", &Renderer::_receiveShadows);
}

}  // namespace tako
