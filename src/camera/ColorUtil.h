#pragma once

#include <vector>

#include "camera/ColorBlend.h"
#include "camera/LABColor.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"

namespace tako {

class ColorTransform;
class OneMaterialMan;

// Colour blends and the timed fades of one colour slot of a material.
//
// Every fade works on slot i of one OneMaterialMan: from t = 0 it writes the L*a*b* blend of the two colours at t
// into the slot each frame, keeping the slot's alpha, and adds frame time / duration to t (a duration of 0 or
// less takes one frame). Once t has reached 1, tested before writing, a flash goes on with the colours swapped
// from t = 0 in the same routine, so a flash that runs for minutes allocates nothing after its start. A fade
// ends when the material or its slot is gone.
class ColorUtil {
public:
    // Per channel, alpha included; LERP (and any unknown mode) gives a.
    static Color BlendColors(Color a, Color b, ColorBlend blend);

    // Endless flash on its own: back and forth for as long as the material lives.
    static Routine Flash(LABColor sourceColor, LABColor targetColor, Ref<OneMaterialMan> material, int i,
                         float duration);
    // Endless flash owned by `color`: at the end of each pass it goes on only while that transform's flash runs
    // (ColorTransform::RestartFlashRoutine).
    static Routine Flash(LABColor sourceColor, LABColor targetColor, Ref<OneMaterialMan> material, int i,
                         float duration, Ref<ColorTransform> color);
    // Counted flash owned by `color`: numberOfTimes one-way passes (at least one), so 3 goes to the target, back
    // and to the target again, each stopping just short of its end colour.
    static Routine Flash(LABColor sourceColor, LABColor targetColor, Ref<OneMaterialMan> material, int i,
                         float duration, Ref<ColorTransform> color, int numberOfTimes);
    // One way, once; at its end the slot takes original[i] when the list has that entry (an empty list: none).
    static Routine LerpColorToTarget(LABColor sourceColor, LABColor targetColor, Ref<OneMaterialMan> material, int i,
                                     float duration, std::vector<Color> original);

    // Starts the endless flash on its own, hosted on the material itself.
    static RoutineHandle StartFlash(LABColor sourceColor, LABColor targetColor, OneMaterialMan& material, int i,
                                    float duration);

private:
    static constexpr int kUncounted = -1;

    // The loop of every flash. At the end of each pass an owned flash (asksOwner) asks its owner whether it goes
    // on, with the passes left when counted (passesLeft not kUncounted); a flash whose owner is gone ends.
    static Routine FlashPasses(LABColor sourceColor, LABColor targetColor, Ref<OneMaterialMan> material, int i,
                               float duration, Ref<ColorTransform> owner, bool asksOwner, int passesLeft);
};

}  // namespace tako
