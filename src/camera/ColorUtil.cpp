/*
 * Blends two colours by a chosen mode, and flashes a material's colour slot between two colours. A
 * flash is a chain of routines on the material: each leg fades one way, then starts the next with
 * the colours swapped.
 */
#include "camera/ColorUtil.h"

#include "platform/core/Time.h"
#include "world/OneMaterialMan.h"

namespace tako {

// `a` is the colour underneath and `b` the one laid over it. Results are not clamped, so adding
// 0.8 and 0.7 gives 1.5.
Color ColorUtil::BlendColors(Color a, Color b, ColorBlend blend) {
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    auto mul = [](Color x, Color y) { return Color{x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; };
    auto sub = [](Color x, Color y) { return Color{x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; };
    switch (blend) {
        case ColorBlend::OPAQUE: return b;
        case ColorBlend::ADDITIVE: return Color{a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
        case ColorBlend::SCREEN: return sub(white, mul(sub(white, a), sub(white, b)));
        case ColorBlend::MULTIPLY: return mul(a, b);
        case ColorBlend::OVERLAY: {
            // The brightness of `a` picks one formula for all channels. Over a grey of 0.25, a `b`
            // of 0.5 gives 2 * 0.25 * 0.5 = 0.25; over 0.75 it gives 1 - 2 * 0.25 * 0.5 = 0.75.
            const float grey = 0.299f * a.r + 0.587f * a.g + 0.114f * a.b;
            if (grey < 0.5f) return mul(Color{2 * a.r, 2 * a.g, 2 * a.b, 2 * a.a}, b);
            const Color m = mul(sub(white, a), sub(white, b));
            return sub(white, Color{2 * m.r, 2 * m.g, 2 * m.b, 2 * m.a});
        }
        case ColorBlend::LERP: break;
    }
    return a;
}

void ColorUtil::StartFlash(LABColor sourceColor, LABColor targetColor, OneMaterialMan& material, int i,
                           float duration) {
    material.StartRoutine(Flash(sourceColor, targetColor, Ref<OneMaterialMan>(&material), i, duration));
}

Routine ColorUtil::Flash(LABColor sourceColor, LABColor targetColor, Ref<OneMaterialMan> material, int i,
                         float duration) {
    float t = 0.0f;
    while (true) {
        // Looked up again every frame, since the material may disappear or its colour list shrink
        // while the routine waits; either ends the flash.
        OneMaterialMan* target = material.Get();
        if (target == nullptr || i < 0 || i >= static_cast<int>(target->colors.size())) {
            co_return;
        }
        if (t >= 1.0f) {
            StartFlash(targetColor, sourceColor, *target, i, duration);
            co_return;
        }
        Color& slot = target->colors[static_cast<std::size_t>(i)];
        const float alpha = slot.a;
        slot = LABColor::ToColor(LABColor::Lerp(sourceColor, targetColor, t));
        slot.a = alpha;
        // With a duration of 1 and frames of 0.25 seconds the leg writes t = 0, 0.25, 0.5 and
        // 0.75, then hands over at 1. A duration of zero or less finishes the leg after one frame
        // instead of dividing by zero.
        t += duration > 0.0f ? static_cast<float>(Time::Delta()) / duration : 1.0f;
        co_await NextFrame{};
    }
}

}  // namespace tako
