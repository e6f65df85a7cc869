/*
 * Blends colours and builds the coroutines that fade one material slot between two L*a*b* colours.
 * The Flash overloads share FlashPasses, which runs back and forth and may ask a ColorTransform
 * after a pass whether to continue; LerpColorToTarget runs one way once. Both write the slot
 * through WriteFade, advance t by the frame's share of the duration and wait for the next frame.
 * They end early when the material or slot no longer exists.
 */
#include "camera/ColorUtil.h"

#include <cstddef>
#include <utility>

#include "camera/ColorTransform.h"
#include "platform/core/Time.h"
#include "world/OneMaterialMan.h"

namespace tako {

namespace {

// Writes the blend at t into slot i, keeping the slot's alpha; false when the material or the slot is gone.
bool WriteFade(const Ref<OneMaterialMan>& material, int i, LABColor from, LABColor to, float t) {
    OneMaterialMan* target = material.Get();
    if (target == nullptr || i < 0 || static_cast<std::size_t>(i) >= target->colors.size()) {
        return false;
    }
    Color& slot = target->colors[static_cast<std::size_t>(i)];
    // The conversion replaces the whole slot, so alpha is saved first and put back afterwards.
    const float alpha = slot.a;
    slot = LABColor::ToColor(LABColor::Lerp(from, to, t));
    slot.a = alpha;
    return true;
}

// This frame's share of a fade of `duration` seconds.
float Step(float duration) { return duration > 0.0f ? static_cast<float>(Time::Delta()) / duration : 1.0f; }

}  // namespace

Color ColorUtil::BlendColors(Color a, Color b, ColorBlend blend) {
    const Color white = Color::White();
    switch (blend) {
        case ColorBlend::OPAQUE: return b;
        case ColorBlend::ADDITIVE: return a + b;
        // Screen brightens: 0.5 over 0.5 gives 1 - 0.5 * 0.5 = 0.75, and a white b gives white
        // whatever a is.
        case ColorBlend::SCREEN: return white - (white - a) * (white - b);
        case ColorBlend::MULTIPLY: return a * b;
        case ColorBlend::OVERLAY:
            // The two overlay formulas meet at the threshold: for a grey a of 0.5 and b of 0.4,
            // both give 0.4, so there is no jump between them.
            if (a.Grayscale() < 0.5f) return (2.0f * a) * b;
            return white - 2.0f * ((white - a) * (white - b));
        case ColorBlend::LERP: break;
    }
    return a;
}

Routine ColorUtil::Flash(LABColor sourceColor, LABColor targetColor, Ref<OneMaterialMan> material, int i,
                         float duration) {
    // With no owner to ask, this flash goes on until its routine is stopped or its slot
    // disappears.
    return FlashPasses(sourceColor, targetColor, std::move(material), i, duration, {}, false, kUncounted);
}

Routine ColorUtil::Flash(LABColor sourceColor, LABColor targetColor, Ref<OneMaterialMan> material, int i,
                         float duration, Ref<ColorTransform> color) {
    return FlashPasses(sourceColor, targetColor, std::move(material), i, duration, color, true, kUncounted);
}

Routine ColorUtil::Flash(LABColor sourceColor, LABColor targetColor, Ref<OneMaterialMan> material, int i,
                         float duration, Ref<ColorTransform> color, int numberOfTimes) {
    return FlashPasses(sourceColor, targetColor, std::move(material), i, duration, color, true, numberOfTimes);
}

// asksOwner tells a flash that never had an owner from one whose owner is gone: the first
// continues, the second ends when its current pass does.
Routine ColorUtil::FlashPasses(LABColor sourceColor, LABColor targetColor, Ref<OneMaterialMan> material, int i,
                               float duration, Ref<ColorTransform> owner, bool asksOwner, int passesLeft) {
    float t = 0.0f;
    while (true) {
        if (t >= 1.0f) {
            if (asksOwner) {
                const ColorTransform* transform = owner.Get();
                if (transform == nullptr) co_return;
                // Only a counted flash lowers passesLeft, and it does so before asking, so the
                // owner sees the passes still to come.
                const bool goesOn = passesLeft == kUncounted ? transform->RestartFlashRoutine()
                                                             : transform->RestartFlashRoutine(--passesLeft);
                if (!goesOn) co_return;
            }
            // Swapping the ends turns the next pass round, and t = 0 then writes exactly the
            // colour the last pass was approaching.
            std::swap(sourceColor, targetColor);
            t = 0.0f;
        }
        if (!WriteFade(material, i, sourceColor, targetColor, t)) co_return;
        // At 0.125 s a frame and a duration of 0.5 s, t takes the values 0, 0.25, 0.5 and 0.75
        // before the pass ends. A duration of zero makes every pass one frame long.
        t += Step(duration);
        co_await NextFrame{};
    }
}

Routine ColorUtil::LerpColorToTarget(LABColor sourceColor, LABColor targetColor, Ref<OneMaterialMan> material, int i,
                                     float duration, std::vector<Color> original) {
    float t = 0.0f;
    while (t < 1.0f) {
        if (!WriteFade(material, i, sourceColor, targetColor, t)) co_return;
        t += Step(duration);
        co_await NextFrame{};
    }
    // The material is looked up again because it may have gone during the last wait. The original
    // colour is written only if the list reaches this slot.
    OneMaterialMan* target = material.Get();
    if (target != nullptr && i >= 0 && static_cast<std::size_t>(i) < original.size() &&
        static_cast<std::size_t>(i) < target->colors.size()) {
        target->colors[static_cast<std::size_t>(i)] = original[static_cast<std::size_t>(i)];
    }
}

RoutineHandle ColorUtil::StartFlash(LABColor sourceColor, LABColor targetColor, OneMaterialMan& material, int i,
                                    float duration) {
    // The routine runs on the material, so stopping the routines of another component does not end
    // it; the returned handle refers to it.
    return material.StartRoutine(Flash(sourceColor, targetColor, Ref<OneMaterialMan>(&material), i, duration));
}

}  // namespace tako
