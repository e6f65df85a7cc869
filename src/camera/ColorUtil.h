#pragma once

#include "camera/ColorBlend.h"
#include "camera/LABColor.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"

namespace tako {

class OneMaterialMan;

// Colour blends and the timed colour fades of a material's colour slots.
class ColorUtil {
public:
    // Per channel, alpha included.
    static Color BlendColors(Color a, Color b, ColorBlend blend);
    // Starts an endless flash of slot i of the material, hosted on the material: the slot goes from source to
    // target over `duration` seconds (in L*a*b*, alpha kept), then back, for as long as the material lives.
    static void StartFlash(LABColor sourceColor, LABColor targetColor, OneMaterialMan& material, int i, float duration);
    // One leg of that flash; at its end it starts the next leg with the colours swapped.
    static Routine Flash(LABColor sourceColor, LABColor targetColor, Ref<OneMaterialMan> material, int i, float duration);
};

}  // namespace tako
