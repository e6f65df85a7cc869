/*
 * Starts scripted sequences when the scene starts, when a tagged collider enters or leaves, and
 * when the slider reaches or leaves a position. The engine callbacks decide whether to dispatch,
 * and the Dispatch methods then check their own conditions. Collider events go through Run, which
 * reports a missing sequence, while the start event goes through a TriggerEvent. The frequencies
 * are lowered in place, so they hold the dispatches still allowed, and 0 means that none is left.
 */
#include "level/EventTrigger.h"

#include <cmath>

#include "level/EventObjectSequencer.h"
#include "level/GameLevelManager.h"
#include "level/TriggerEvent.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/physics/Collider.h"
#include "player/Slider.h"

namespace tako {

namespace {

// A frequency that allows one more dispatch is lowered; -1 stays unlimited.
void CountDown(int& frequency) {
    // A frequency of 2 goes to 1 and then to 0, where the dispatchers return early. Stopping at 0
    // matters, since one step further would be -1 and lift the limit.
    if (frequency > 0) {
        --frequency;
    }
}

}  // namespace

void EventTrigger::Fields(FieldList<EventTrigger>& f) {
    f.Add("_selectOnColliderTriggerEnter", &EventTrigger::_selectOnColliderTriggerEnter)
        .Add("_colliderTriggerEnterEvent", &EventTrigger::_colliderTriggerEnterEvent)
        .Add("_triggerEnterTag", &EventTrigger::_triggerEnterTag)
        .Add("_isDispatchTriggerEnterInstantly", &EventTrigger::_isDispatchTriggerEnterInstantly)
        .Add("_triggerEnterFrequency", &EventTrigger::_triggerEnterFrequency)
        .Add("_repeatTriggerEnter", &EventTrigger::_repeatTriggerEnter)
        .Add("_selectOnColliderTriggerExit", &EventTrigger::_selectOnColliderTriggerExit)
        .Add("_colliderTriggerExitEvent", &EventTrigger::_colliderTriggerExitEvent)
        .Add("_triggerExitTag", &EventTrigger::_triggerExitTag)
        .Add("_isDispatchTriggerExitInstantly", &EventTrigger::_isDispatchTriggerExitInstantly)
        .Add("_triggerExitFrequency", &EventTrigger::_triggerExitFrequency)
        .Add("_repeatTriggerExit", &EventTrigger::_repeatTriggerExit)
        .Add("_selectOnStart", &EventTrigger::_selectOnStart)
        .Add("_onStartEventTrigger", &EventTrigger::_onStartEventTrigger)
        .Add("_isDispatchOnStartInstantly", &EventTrigger::_isDispatchOnStartInstantly)
        .Add("_selectOnHitSliderPosition", &EventTrigger::_selectOnHitSliderPosition)
        .Add("_onHitSliderPositionTag", &EventTrigger::_onHitSliderPositionTag)
        .Add("_onHitSliderPositionEventTrigger", &EventTrigger::_onHitSliderPositionEventTrigger)
        .Add("_onLeaveSliderPositionEventTrigger", &EventTrigger::_onLeaveSliderPositionEventTrigger)
        .Add("_sliderPosition", &EventTrigger::_sliderPosition)
        .Add("_isDispatchOnHitSliderPositionInstantly", &EventTrigger::_isDispatchOnHitSliderPositionInstantly)
        .Add("_onHitSliderPositionFrequency", &EventTrigger::_onHitSliderPositionFrequency);
}

GameLevelManager* EventTrigger::LevelManager() const { return _levelManager.Get(); }

void EventTrigger::SetLevelManager(GameLevelManager* levelManager) { _levelManager = levelManager; }

// The level is looked up here because Start may dispatch at once and needs it. When the object is
// not found, the reference stays as it was.
void EventTrigger::Created() {
    if (SceneObject* level = SceneObject::Find("GameLevelManager")) {
        _levelManager = level->GetComponent<GameLevelManager>();
    }
}

void EventTrigger::Start() {
    if (_isDispatchOnStartInstantly) {
        DispatchStart();
    }
}

void EventTrigger::Update() {
    if (_selectOnHitSliderPosition) {
        DispatchTriggerOnSliderPositionReached();
    }
}

void EventTrigger::TriggerEnter(Collider& other) {
    // This flag governs only the callback; DispatchTriggerEnter does not test it and applies its
    // own conditions to the tag it is given.
    if (_isDispatchTriggerEnterInstantly) {
        DispatchTriggerEnter(other.Owner().Tag());
    }
}

void EventTrigger::TriggerExit(Collider& other) {
    if (_isDispatchTriggerExitInstantly) {
        DispatchTriggerExit(other.Owner().Tag());
    }
}

// The result tells the caller whether to use up one of its dispatches. True means that the
// sequencer was called, not that its steps succeeded, as its Execute returns nothing. The level
// may be null here and is passed on as such.
bool EventTrigger::Run(EventObjectSequencer* sequencer, const char* what) {
    if (sequencer == nullptr) {
        Log::Error("Event trigger \"" + Name() + "\" has no " + what + " sequence; skipped");
        return false;
    }
    sequencer->Execute(_levelManager.Get(), &Owner());
    return true;
}

void EventTrigger::DispatchStart() {
    if (!_selectOnStart) {
        return;
    }
    TriggerEvent* trigger = _onStartEventTrigger.Get();
    GameLevelManager* level = _levelManager.Get();
    // TriggerEvent takes the level and the owner by reference, so a null level has to be stopped
    // here, unlike in Run.
    if (trigger == nullptr || level == nullptr) {
        Log::Error("Event trigger \"" + Name() + "\" has no " + (trigger == nullptr ? "start trigger" : "level") +
                   "; skipped");
        return;
    }
    trigger->Execute(*level, Owner());
}

// The tag has to match exactly. With a frequency of 2, two matching entries run the sequence and a
// third returns at the first test.
void EventTrigger::DispatchTriggerEnter(const std::string& tag) {
    if (_triggerEnterFrequency == 0 || !_selectOnColliderTriggerEnter || tag != _triggerEnterTag) {
        return;
    }
    // Counted only after a successful Run, so a trigger without a sequence keeps its frequency.
    if (Run(_colliderTriggerEnterEvent.Get(), "enter")) {
        CountDown(_triggerEnterFrequency);
    }
}

// Works like the enter dispatch but with its own tag, sequence and frequency, so entries do not
// use up exits.
void EventTrigger::DispatchTriggerExit(const std::string& tag) {
    if (_triggerExitFrequency == 0 || !_selectOnColliderTriggerExit || tag != _triggerExitTag) {
        return;
    }
    if (Run(_colliderTriggerExitEvent.Get(), "exit")) {
        CountDown(_triggerExitFrequency);
    }
}

// Reacts to changes, not to the position itself: _sliderHit remembers whether the slider was
// within the tolerance, so resting there does not dispatch again each frame. If the tolerance were
// 0.1 and the target 0.5, slider positions 0.3, 0.45, 0.5 and 0.7 would give nothing, a hit,
// nothing and a leave.
void EventTrigger::DispatchTriggerOnSliderPositionReached() {
    if (_onHitSliderPositionFrequency == 0) {
        return;
    }
    const GameLevelManager* level = _levelManager.Get();
    const Slider* slider = level != nullptr ? level->Slider() : nullptr;
    // Returns without a log entry, because Update comes here every frame and a message would
    // repeat for as long as the slider is absent.
    if (slider == nullptr) {
        return;
    }
    const float distance = std::fabs(slider->GetSliderPosition() - _sliderPosition);
    if (distance <= SliderPositionTolerance && !_sliderHit) {
        if (EventObjectSequencer* hit = _onHitSliderPositionEventTrigger.Get()) {
            hit->Execute(_levelManager.Get(), &Owner());
        }
        // Set with or without a hit sequence, since the leave branch relies on it.
        _sliderHit = true;
        CountDown(_onHitSliderPositionFrequency);
    } else if (distance > SliderPositionTolerance && _sliderHit) {
        if (EventObjectSequencer* leave = _onLeaveSliderPositionEventTrigger.Get()) {
            leave->Execute(_levelManager.Get(), &Owner());
        }
        // Lets the next arrival count as a new hit.
        _sliderHit = false;
    }
}

}  // namespace tako
