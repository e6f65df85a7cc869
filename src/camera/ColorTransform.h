#pragma once

#include <vector>

#include "camera/ColorBlend.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"

namespace tako {

class OneMaterialMan;

// Flashes and fades the colour slots of its materials toward a target colour (each slot's own colour blended
// with the target by a blend mode), in L*a*b* space through ColorUtil. A friend flashes while it can be tapped;
// the cage lizard flashes a number of times.
//
// One flash at a time: a flash counts as running while its routine runs, so one that has played its passes,
// or was stopped with the object's deactivation, lets the next one start.
class ColorTransform : public Component {
    TAKO_COMPONENT(ColorTransform, Component)

public:
    static void Fields(FieldList<ColorTransform>& f);

    void Start() override;

    // Endless flash of every slot of every material, over _duration (or `duration`) seconds per pass. Ignored
    // while a flash runs.
    void Flash();
    void Flash(float duration);
    // Counted flash toward `targetColor` (blended by the blend mode): numberOfTimes one-way passes.
    void Flash(Color targetColor, int numberOfTimes);
    void Flash(Color targetColor, float duration, int numberOfTimes);
    // Stops every routine of this component; with _originalColor the slots take those colours again, the list
    // running on across the materials in order (slots beyond its end keep their colours).
    void StopFlash();

    // Asked by an endless flash at the end of each pass: whether it goes on (while this flash runs).
    bool RestartFlashRoutine() const;
    // Asked by a counted flash at the end of each pass with the passes left: whether it goes on.
    bool RestartFlashRoutine(int numberOfTimes) const;

    // One-way fade of every slot to its blended target colour.
    void LerpToTargetColor();
    void LerpToTargetColor(float duration);
    // Stops every routine and puts _originalColor back at once, as StopFlash does. The duration is not used.
    void LerpBackToOriginalColor();
    void LerpBackToOriginalColor(float duration);

    bool IsFlashing() const { return _flashRoutine.IsRunning(); }
    const std::vector<Ref<OneMaterialMan>>& FlashMaterials() const { return _materials; }
    RoutineHandle FlashRoutine() const { return _flashRoutine; }
    RoutineHandle ColorLerpRoutine() const { return _colorLerpRoutine; }

    void SetFlashMaterials(std::vector<Ref<OneMaterialMan>> materials) { _materials = std::move(materials); }
    void SetTargetColor(Color color) { _targetColor = color; }
    void SetBlendMode(ColorBlend mode) { _screenBlendMode = mode; }
    void SetDuration(float duration) { _duration = duration; }
    void SetOriginalColor(std::vector<Color> colors) { _originalColor = std::move(colors); }

private:
    // Starts the flash of every slot toward its blend with `targetColor`, endless or counted.
    void StartFlashes(Color targetColor, float duration, bool counted, int numberOfTimes);
    void RestoreOriginalColors();
    // Calls start(material, slot, from, to) for every slot of every live material: the slot's colour and its
    // blend with targetColor, both in L*a*b*.
    template <typename StartSlot>
    void ForEachSlot(Color targetColor, StartSlot&& start);

    std::vector<Ref<OneMaterialMan>> _materials;
    Color _targetColor = Color::White();
    ColorBlend _screenBlendMode = ColorBlend::SCREEN;
    float _duration = 1.0f;
    // Empty when the scene gives none.
    std::vector<Color> _originalColor;
    // Authored with the prefabs; nothing reads it.
    float _flashCoolDown = 0.25f;
    RoutineHandle _flashRoutine;
    RoutineHandle _colorLerpRoutine;
};

}  // namespace tako
