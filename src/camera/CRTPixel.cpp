/*
 * Animates a scan line and a distortion and hands them, with the authored settings, to a material
 * blitted over the camera image. FixedStep moves the scan line and the Distort routine moves the
 * distortion frame by frame; both only write fields, which RenderImage copies into the material
 * just before drawing. Start places the scan line and launches the routine.
 */
#include "camera/CRTPixel.h"

#include "platform/core/Time.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Random.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"

namespace tako {

void CRTPixel::Fields(FieldList<CRTPixel>& f) {
    f.Add("EffectMaterial", &CRTPixel::EffectMaterial)
        .Add("scanLineSpeed", &CRTPixel::scanLineSpeed)
        .Add("glitchDistortion", &CRTPixel::glitchDistortion)
        .Add("glitchInterval", &CRTPixel::glitchInterval)
        .Add("chromaticAbberation", &CRTPixel::chromaticAbberation)
        .Add("bottomHalf", &CRTPixel::bottomHalf)
        .Add("topHalf", &CRTPixel::topHalf)
        .Add("leftHalf", &CRTPixel::leftHalf)
        .Add("rightHalf", &CRTPixel::rightHalf)
        .Add("refreshP", &CRTPixel::refreshP)
        .Add("distortion", &CRTPixel::distortion)
        .Add("sD", &CRTPixel::sD);
}

void CRTPixel::Start() {
    refreshP = ScanLineStart;
    sD = glitchDistortion;
    StartRoutine(Distort());
}

void CRTPixel::FixedStep() {
    refreshP = MoveTowards(refreshP, ScanLineBottom, scanLineSpeed);
    // The first sweep starts at 1080 and covers 1280 units; after this jump to 2000 each sweep
    // covers 2200.
    if (refreshP <= ScanLineBottom) refreshP = ScanLineTop;
}

float CRTPixel::ChooseTarget() {
    // A glitchDistortion of 10 gives a glide speed between 2 and 10 per second.
    sD = glitchDistortion * Random::Range(MinGlitchSpeedShare, 1.0f);
    return Random::Range(-glitchInterval, glitchInterval);
}

Routine CRTPixel::Distort() {
    float current = 0.0f;
    float target = ChooseTarget();
    for (;;) {
        // The exact comparison relies on MoveTowards landing on the target instead of passing it.
        while (current != target) {
            current = MoveTowards(current, target, sD * Time::Delta());
            distortion = current;
            co_await NextFrame{};
        }
        co_await WaitSeconds(Random::Range(0.0f, MaxGlitchRest));
        target = ChooseTarget();
        // Makes each round take at least one frame, even when the new target equals the current
        // value (as with a glitchInterval of 0) and the loop above is skipped.
        co_await NextFrame{};
    }
}

void CRTPixel::WriteProperties() {
    const Material* source = EffectMaterial.Get();
    // Compared by address: the copy is made again when EffectMaterial points to another material
    // and dropped when it becomes null, but later edits to the same source are not picked up.
    if (source != _copiedFrom) {
        _passMaterial = source != nullptr ? Material::Instantiate(*source) : nullptr;
        _copiedFrom = source;
    }
    Material* m = _passMaterial.get();
    if (m == nullptr) return;
    m->SetFloat("_ScanPoint", refreshP);
    m->SetFloat("_Distort", distortion);
    m->SetFloat("_AberrationOffset", chromaticAbberation);
    m->SetFloat("_ScreenDisplayBottom", bottomHalf);
    m->SetFloat("_ScreenDisplayTop", topHalf);
    m->SetFloat("_ScreenDisplayRight", rightHalf);
    m->SetFloat("_ScreenDisplayLeft", leftHalf);
}

void CRTPixel::RenderImage(PassImage& source, PassImage& destination) {
    WriteProperties();
    if (_passMaterial != nullptr) Graphics::Blit(source, destination, _passMaterial.get());
}

}  // namespace tako
