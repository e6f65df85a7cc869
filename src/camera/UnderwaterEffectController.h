#pragma once

#include <memory>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace tako {

class Material;
class UnderwaterEffect;

// Fades the underwater noise of two cameras in and out in steps. When created it makes its own copy of
// _sourceMaterial, hands it to both effects and reads the full-strength values from it. EnterSwipe switches the
// effects on and raises the noise scale and the pixel offset from 0 to full in _count + 1 steps, _transitionTime
// / _count apart; ExitSwipe lowers them again and switches the effects off after the last step. A fade stops at
// its next step once the other direction has begun (a fade-out then leaves the effects on). The noise frequency
// and speed keep their full values. Nothing happens while isOn is false.
class UnderwaterEffectController : public Component {
    TAKO_COMPONENT(UnderwaterEffectController, Component)

public:
    static void Fields(FieldList<UnderwaterEffectController>& f);

    void Created() override;

    void EnterSwipe();
    void ExitSwipe();
    // Each writes lerp(0, the full-strength value, t) into the shared material (t clamped to [0, 1]).
    void SetNoiseScale(float t);
    void SetNoiseFrequency(float t);
    void SetNoiseSpeed(float t);
    void SetPixelOffset(float t);

    // The copy both effects draw with; null without a source material.
    const Material* SharedMaterial() const { return _material.get(); }
    bool IsSwiping() const { return _isSwiping; }
    // The pause between two steps of a fade (the whole transition when _count is below 1).
    float StepTime() const;

    bool isOn = false;
    AssetRef<Material> _sourceMaterial;
    Ref<UnderwaterEffect> insideEffect;
    Ref<UnderwaterEffect> outsideEffect;
    float _transitionTime = 0.4f;
    int _count = 10;

private:
    Routine FadeIn();
    Routine FadeOut();
    // t of step i of a fade (a _count below 1 fades in one step).
    float StepShare(int i) const;
    void SetFadedValues(float t);
    void SetEffectsEnabled(bool enabled);

    std::shared_ptr<Material> _material;
    float _noiseScale = 0.0f;
    float _noiseFrequency = 0.0f;
    float _noiseSpeed = 0.0f;
    float _pixelOffset = 0.0f;
    bool _isSwiping = false;
};

}  // namespace tako
