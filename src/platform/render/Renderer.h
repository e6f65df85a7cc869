#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace tako {

class Mesh;
struct DrawItem;
enum class DrawKind;
struct CameraView;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// Base of everything the cameras draw. Material slots hold shared content materials; GetMaterial(slot)
// gives the slot its own copy on first use. Property blocks (per renderer and per slot) override material
// values without copying: slot block over renderer block over material.
class Renderer : public Component {
    TAKO_COMPONENT(Renderer, Component)

public:
    void Enabled() override;
    void Disabled() override;

    // The material of each slot: its own copy when one was made, else the shared one (may be null).
    std::vector<Material*> Materials() const;
    int MaterialCount() const { return static_cast<int>(_materials.size()); }
    Material* SharedMaterial(int slot = 0) const;
    void SetSharedMaterial(Material* material, int slot = 0);
    void SetSharedMaterials(const std::vector<Material*>& materials);
    // The slot's own copy, made from the shared material on first use (null when the slot is empty or
    // missing).
    Material* GetMaterial(int slot = 0);
    // The slot's effective material (own copy or shared).
    Material* MaterialAt(int slot) const;

    // Whole-renderer block.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // Block of one material slot; a slot beyond the materials is refused with a platform warning.
    void SetPropertyBlock(const MaterialPropertyBlock& block, int slot);
    // Copies the block into `out` (cleared first; empty when none was set).
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    void GetPropertyBlock(MaterialPropertyBlock& out, int slot) const;
    bool HasPropertyBlock() const { return _hasBlock; }
    bool HasPropertyBlock(int slot) const;
    // Material values with the renderer block and the slot's block laid over them.
    ShaderProperties EffectiveProperties(int slot) const;
    // One value of EffectiveProperties(slot) without building the set (white when unset anywhere).
    Color EffectiveColor(int slot, std::string_view name) const;
    std::optional<float> EffectiveFloat(int slot, std::string_view name) const;
    const MaterialPropertyBlock* RendererBlock() const { return _hasBlock ? &_block : nullptr; }
    const MaterialPropertyBlock* SlotBlock(int slot) const;

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    ShadowCastingMode ShadowCasting() const { return _shadowCasting; }
    void SetShadowCasting(ShadowCastingMode mode) { _shadowCasting = mode; }
    bool ReceiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool receive) { _receiveShadows = receive; }

    // World-space box of what it draws (zero size at its position when it draws nothing).
    virtual Bounds WorldBounds() const;
    // Appends this renderer's draws for one camera (the render system sorts them).
    virtual void AppendDraws(const CameraView& view, std::vector<DrawItem>& out) const;

    static void Fields(FieldList<Renderer>& f);

protected:
    // Fills the common part of a draw item.
    void FillDraw(DrawItem& item, int slot) const;
    // One draw per material slot (at least one, with no material when there are none); slot i draws
    // submesh i, extra slots the last submesh.
    void AppendMeshDraws(const Mesh& mesh, DrawKind kind, std::vector<DrawItem>& out) const;
    // "material.<prop>" / "materials[i].<prop>" with an optional ".r/.g/.b/.a/.x/.y/.z/.w" channel, written
    // into the slot's property block. False for other names or missing slots.
    bool SetAnimatedMaterialFloat(std::string_view property, float value);

private:
    void EnsureSlots();

    std::vector<AssetRef<Material>> _materials;
    std::vector<std::shared_ptr<Material>> _instances;  // per slot, null when shared
    std::vector<std::optional<MaterialPropertyBlock>> _slotBlocks;
    MaterialPropertyBlock _block;
    bool _hasBlock = false;
    int _sortingOrder = 0;
    ShadowCastingMode _shadowCasting = ShadowCastingMode::On;
    bool _receiveShadows = true;
};

}  // namespace tako
