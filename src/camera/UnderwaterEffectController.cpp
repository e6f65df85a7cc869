/*
 * Drives the fades of one material that two effects draw with. Created has to come first: it makes
 * the copy and records the full-strength values that the setters scale, and until there is a copy
 * the setters do nothing. EnterSwipe and ExitSwipe set _isSwiping and start a routine, and each
 * routine tests that flag before every step, which is how the newer direction ends the older fade.
 */
#include "camera/UnderwaterEffectController.h"

#include <algorithm>

#include "camera/UnderwaterEffect.h"
#include "platform/io/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/render/Material.h"

namespace tako {

void UnderwaterEffectController::Fields(FieldList<UnderwaterEffectController>& f) {
    f.Add("isOn", &UnderwaterEffectController::isOn)
        .Add("_sourceMaterial", &UnderwaterEffectController::_sourceMaterial)
        .Add("insideEffect", &UnderwaterEffectController::insideEffect)
        .Add("outsideEffect", &UnderwaterEffectController::outsideEffect)
        .Add("_transitionTime", &UnderwaterEffectController::_transitionTime)
        .Add("_count", &UnderwaterEffectController::_count);
}

void UnderwaterEffectController::Created() {
    const Material* source = _sourceMaterial.Get();
    if (source == nullptr) {
        Log::Warning("UnderwaterEffectController: no source material, the underwater effect stays off");
        return;
    }
    // Fades write into this copy, so the source asset keeps its authored values. Both effects hold
    // the same instance, so one SetFloat reaches both.
    _material = Material::Instantiate(*source);
    if (UnderwaterEffect* inside = insideEffect.Get()) inside->SetMaterial(_material);
    if (UnderwaterEffect* outside = outsideEffect.Get()) outside->SetMaterial(_material);
    // Read before a setter has written to the copy, because the setters overwrite these same
    // properties and a later read could take a faded value for the full one.
    _noiseScale = _material->GetFloat("_NoiseScale");
    _noiseFrequency = _material->GetFloat("_NoiseFrequency");
    _noiseSpeed = _material->GetFloat("_NoiseSpeed");
    _pixelOffset = _material->GetFloat("_PixelOffset");
}

void UnderwaterEffectController::SetNoiseScale(float t) {
    if (_material != nullptr) _material->SetFloat("_NoiseScale", Lerp(0.0f, _noiseScale, t));
}

void UnderwaterEffectController::SetNoiseFrequency(float t) {
    if (_material != nullptr) _material->SetFloat("_NoiseFrequency", Lerp(0.0f, _noiseFrequency, t));
}

void UnderwaterEffectController::SetNoiseSpeed(float t) {
    if (_material != nullptr) _material->SetFloat("_NoiseSpeed", Lerp(0.0f, _noiseSpeed, t));
}

void UnderwaterEffectController::SetPixelOffset(float t) {
    if (_material != nullptr) _material->SetFloat("_PixelOffset", Lerp(0.0f, _pixelOffset, t));
}

void UnderwaterEffectController::SetFadedValues(float t) {
    SetNoiseScale(t);
    SetPixelOffset(t);
}

void UnderwaterEffectController::SetEffectsEnabled(bool enabled) {
    if (UnderwaterEffect* inside = insideEffect.Get()) inside->SetEnabled(enabled);
    if (UnderwaterEffect* outside = outsideEffect.Get()) outside->SetEnabled(enabled);
}

// With 0.4 seconds and 10 steps the pause is 0.04 seconds. The test on _count also keeps the
// division away from zero.
float UnderwaterEffectController::StepTime() const {
    return _count >= 1 ? _transitionTime / static_cast<float>(_count) : _transitionTime;
}

// With _count 10, step 3 gives 0.3 and step 10 gives 1. Without the casts, integer division would
// give 0 for every step before the last.
float UnderwaterEffectController::StepShare(int i) const {
    return _count >= 1 ? static_cast<float>(i) / static_cast<float>(_count) : 1.0f;
}

void UnderwaterEffectController::EnterSwipe() {
    if (!isOn) return;
    SetEffectsEnabled(true);
    _isSwiping = true;
    StartRoutine(FadeIn());
}

void UnderwaterEffectController::ExitSwipe() {
    if (!isOn) return;
    _isSwiping = false;
    StartRoutine(FadeOut());
}

Routine UnderwaterEffectController::FadeIn() {
    const int last = std::max(_count, 0);
    for (int i = 0; i <= last; ++i) {
        if (!_isSwiping) co_return;
        SetFadedValues(StepShare(i));
        co_await WaitSeconds(StepTime());
    }
}

Routine UnderwaterEffectController::FadeOut() {
    for (int i = std::max(_count, 0); i >= 0; --i) {
        if (_isSwiping) co_return;
        // A _count below 1 leaves a single pass with i = 0, for which StepShare returns 1, the end
        // value of a fade-in; a fade-out has to end at 0 instead.
        SetFadedValues(_count >= 1 ? StepShare(i) : 0.0f);
        co_await WaitSeconds(StepTime());
    }
    SetEffectsEnabled(false);
}

}  // namespace tako
