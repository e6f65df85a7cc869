#pragma once

#include <memory>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace tako {

class Material;

// The old-screen look of the main camera: a scan line rolling down the screen, chromatic aberration, a cropped
// display window and a wandering distortion, drawn by the "Tako/CRTPixel" pass. The pause menu switches it by
// enabling and disabling the component.
//
// The scan line sweeps from ScanLineTop down to ScanLineBottom by scanLineSpeed per physics step and starts
// again at the top. The distortion glides toward a random target in [-glitchInterval, glitchInterval] at
// glitchDistortion times a random share in [0.2, 1] per second, rests 0 to 0.1 s there and picks the next one.
// Random numbers come from the game's seeded generator (Random), so runs repeat.
class CRTPixel : public Component {
    TAKO_COMPONENT(CRTPixel, Component)

public:
    static constexpr float ScanLineStart = 1080.0f;
    static constexpr float ScanLineTop = 2000.0f;
    static constexpr float ScanLineBottom = -200.0f;
    static constexpr float MinGlitchSpeedShare = 0.2f;
    static constexpr float MaxGlitchRest = 0.1f;

    static void Fields(FieldList<CRTPixel>& f);

    void Start() override;
    void FixedStep() override;
    void RenderImage(PassImage& source, PassImage& destination) override;

    // The copy of EffectMaterial the pass draws with (made on the first image; null without EffectMaterial).
    const Material* PassMaterial() const { return _passMaterial.get(); }
    // Writes the seven shader values into the pass material (every rendered image does this first).
    void WriteProperties();

    AssetRef<Material> EffectMaterial;
    float scanLineSpeed = 0.0f;
    float glitchDistortion = 0.0f;
    float glitchInterval = 0.0f;
    float chromaticAbberation = 1.0f;
    float bottomHalf = 0.0f;
    float topHalf = 1.0f;
    float leftHalf = 0.0f;
    float rightHalf = 1.0f;
    float refreshP = 0.0f;
    float distortion = 0.0f;
    float sD = 0.0f;

private:
    // Runs for the component's life.
    Routine Distort();
    // A new glide: speed into sD, the target returned.
    float ChooseTarget();

    // Content materials are shared assets: the pass writes its values into its own copy.
    std::shared_ptr<Material> _passMaterial;
    const Material* _copiedFrom = nullptr;
};

}  // namespace tako
