/*
 * Starts, stops and undoes colour routines on the slots of a list of materials. Flashes and fades
 * both go through ForEachSlot, which works out the two end colours of a slot and lets the caller
 * start one ColorUtil routine for it. The flash routines call back into RestartFlashRoutine at the
 * end of a pass, so the stored flash handle decides whether they go on. Stopping cancels the
 * routines first and then writes the original colours.
 */
#include "camera/ColorTransform.h"

#include <cstddef>

#include "camera/ColorUtil.h"
#include "camera/LABColor.h"
#include "platform/core/Fields.h"
#include "world/OneMaterialMan.h"

namespace tako {

void ColorTransform::Fields(FieldList<ColorTransform>& f) {
    f.Add("_materials", &ColorTransform::_materials)
        .Add("_targetColor", &ColorTransform::_targetColor)
        .Enum("_screenBlendMode", &ColorTransform::_screenBlendMode, ColorBlendNames())
        .Add("_duration", &ColorTransform::_duration)
        .Add("_originalColor", &ColorTransform::_originalColor)
        .Add("_flashCoolDown", &ColorTransform::_flashCoolDown);
}

void ColorTransform::Start() {
    for (const Ref<OneMaterialMan>& entry : _materials) {
        if (OneMaterialMan* material = entry.Get()) {
            material->DoUpdate = true;
        }
    }
}

void ColorTransform::Flash() { Flash(_duration); }

void ColorTransform::Flash(float duration) {
    if (IsFlashing()) {
        return;
    }
    // The count is a placeholder: with counted false, StartFlashes picks the Flash overload that
    // takes no number.
    StartFlashes(_targetColor, duration, false, 0);
}

void ColorTransform::Flash(Color targetColor, int numberOfTimes) { Flash(targetColor, _duration, numberOfTimes); }

void ColorTransform::Flash(Color targetColor, float duration, int numberOfTimes) {
    if (IsFlashing()) {
        return;
    }
    StartFlashes(targetColor, duration, true, numberOfTimes);
}

template <typename StartSlot>
void ColorTransform::ForEachSlot(Color targetColor, StartSlot&& start) {
    for (const Ref<OneMaterialMan>& entry : _materials) {
        OneMaterialMan* material = entry.Get();
        if (material == nullptr) {
            continue;
        }
        for (std::size_t i = 0; i < material->colors.size(); ++i) {
            // The start colour is read when the routine is started, so a fade begun halfway
            // through another one sets out from the colour the slot shows at that moment.
            const Color source = material->colors[i];
            const LABColor from = LABColor::FromColor(source);
            const LABColor to = LABColor::FromColor(ColorUtil::BlendColors(source, targetColor, _screenBlendMode));
            start(entry, static_cast<int>(i), from, to);
        }
    }
}

void ColorTransform::StartFlashes(Color targetColor, float duration, bool counted, int numberOfTimes) {
    const Ref<ColorTransform> self(this);
    ForEachSlot(targetColor, [&](const Ref<OneMaterialMan>& material, int slot, LABColor from, LABColor to) {
        // One routine starts per slot but a single handle is kept, that of the last slot started.
        // The slots share one duration, and IsFlashing answers for the whole group through that
        // last routine.
        _flashRoutine = counted
                            ? StartRoutine(ColorUtil::Flash(from, to, material, slot, duration, self, numberOfTimes))
                            : StartRoutine(ColorUtil::Flash(from, to, material, slot, duration, self));
    });
}

bool ColorTransform::RestartFlashRoutine() const { return IsFlashing(); }

// The number is what remains after the pass just played: a flash of 2 passes asks with 1 and goes
// on, then asks with 0 and ends.
bool ColorTransform::RestartFlashRoutine(int numberOfTimes) const { return numberOfTimes > 0 && IsFlashing(); }

void ColorTransform::StopFlash() {
    // The routines must stop before the colours are restored, or their next step would write over
    // them. This cancels running fades too, not just the flash.
    StopAllRoutines();
    RestoreOriginalColors();
    _flashRoutine = RoutineHandle();
}

void ColorTransform::RestoreOriginalColors() {
    if (_originalColor.empty()) {
        return;
    }
    std::size_t next = 0;
    for (const Ref<OneMaterialMan>& entry : _materials) {
        OneMaterialMan* material = entry.Get();
        if (material == nullptr) {
            continue;
        }
        for (Color& slot : material->colors) {
            // The index runs on across materials, and a missing material uses up no entries. With
            // two materials of 2 slots and 3 colours, the second material's last slot is left
            // alone.
            if (next == _originalColor.size()) {
                return;
            }
            slot = _originalColor[next++];
        }
    }
}

void ColorTransform::LerpToTargetColor() { LerpToTargetColor(_duration); }

void ColorTransform::LerpToTargetColor(float duration) {
    ForEachSlot(_targetColor, [&](const Ref<OneMaterialMan>& material, int slot, LABColor from, LABColor to) {
        // The empty list leaves LerpColorToTarget no original colour to write at its end, so the
        // slot stays at the faded colour.
        _colorLerpRoutine = StartRoutine(ColorUtil::LerpColorToTarget(from, to, material, slot, duration, {}));
    });
}

void ColorTransform::LerpBackToOriginalColor() { LerpBackToOriginalColor(_duration); }

void ColorTransform::LerpBackToOriginalColor(float duration) {
    (void)duration;
    StopAllRoutines();
    RestoreOriginalColors();
}

}  // namespace tako
