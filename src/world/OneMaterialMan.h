#pragma once

#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace tako {

// Gives its renderer per-slot colours and shader values through property blocks, without copying the
// materials. Slot i takes colors[i] as "_Color". With DoUpdate set the values are pushed every frame, so code
// that writes `colors` directly (the node markers' fade) is seen on screen.
class OneMaterialMan : public Component {
    TAKO_COMPONENT(OneMaterialMan, Component)

public:
    std::vector<Color> colors;
    AssetRef<Texture> MainTex;
    AssetRef<Texture> LUT;
    float Transparency = 0.0f;
    float RimEdgePower = 0.0f;
    float RimThresholdPower = 0.85f;
    Vec3 DissolveDirection{0.0f, 1.0f, 0.0f};
    float DissolveAmount = -3.0f;
    bool DoUpdate = false;

    static void Fields(FieldList<OneMaterialMan>& f);

    void Created() override;
    void Enabled() override;
    void Update() override;

    // Writes slot i's block from colors[i] and the shader values; nothing without a renderer or for a slot the
    // renderer does not have.
    void UpdatePropertyBlock(int i);
    // Every entry of colors, in order.
    void UpdatePropertyBlocks();

    // Every entry becomes color.
    void SetColor(Color color);
    // Entry i takes newColors[i], for i below both lengths.
    void SetColor(const std::vector<Color>& newColors);
    // Every entry shows color for `duration` seconds, then every entry takes entry 0's old colour (opaque).
    void SetColorForDuration(Color color, float duration);
    // The entries take the given colours (as SetColor) for `duration` seconds, then their own old colours.
    void SetColorForDuration(std::vector<Color> newColors, float duration);

    Renderer* TargetRenderer() const { return _renderer.Get(); }
    void SetTargetRenderer(Renderer* renderer) { _renderer = renderer; }

private:
    void EnsureRendererAndBlock();
    Routine ColorForDuration(Color color, float duration);
    Routine ColorsForDuration(std::vector<Color> newColors, float duration);

    Ref<Renderer> _renderer;
    MaterialPropertyBlock _propBlock;
    bool _blockHasLut = false;
    bool _blockHasMainTex = false;
};

}  // namespace tako
