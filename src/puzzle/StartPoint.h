#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "puzzle/IPuzzleElement.h"

namespace tako {

class MechanicManager;
class PlayerInput;
class Tako;

// A world's entry pipe: holds the input while it raises that world's character out of the pipe onto its first
// node, gives the input back, and closes the pipe. The hold (PlayerInput::HoldInput) keeps anyone else, such as
// the level manager at the end of the entry wipe, from opening the input before the pipe gives it back.
class StartPoint : public Component, public IPuzzleElement {
    TAKO_COMPONENT(StartPoint, Component)

public:
    static void Fields(FieldList<StartPoint>& f);

    void Start() override;
    void Update() override;

    PlayerSelection Location() const override { return _location; }
    void SetLocation(PlayerSelection location) override { _location = location; }

    float DelayBeforeTakoEnter() const { return _delayBeforeTakoEnter; }
    float TakoEnterDuration() const { return _takoEnterDuration; }
    float TakoEnterSpeed() const { return _takoEnterSpeed; }
    void SetHole(SceneObject* hole) { _hole = hole; }

private:
    Routine Rise();
    Routine ClosePipe();
    void SetOpen(bool open) const;
    PlayerInput* Input() const;
    // Taps, and swipes unless swiping is locked.
    void SetInputGates(bool open) const;

    PlayerSelection _location = PlayerSelection::OUTSIDE_PLUM;
    float _delayBeforeTakoEnter = 0.1f;
    float _takoEnterDuration = 1.5f;
    float _takoEnterSpeed = 5.0f;
    Ref<SceneObject> _hole;
    Ref<MechanicManager> _mechanicManager;
    Ref<Tako> _insideTako;
    Ref<Tako> _outsideTako;
};

}  // namespace tako
