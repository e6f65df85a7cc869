/*
 * Holds the settings and running state of four kinds of scripted dispatch on one trigger: collider
 * enter, collider exit, level start and slider position. Each kind has a select flag, off by
 * default, and a target to run; enter, exit and slider position also carry a remaining count.
 * Enter, exit and slider targets are sequencer components, while the start target is a
 * TriggerEvent asset. The component callbacks and the public dispatch methods are the two ways in.
 * GameLevelManager collects these components separately for the inside and the outside world.
 */
#pragma once

#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "level/EventObjectSequencer.h"
#include "platform/core/Ref.h"

namespace tako {

// These three types appear here only behind references, pointers and Ref members, so a source file
// that uses their members needs their own headers.
class Collider;
class GameLevelManager;
class TriggerEvent;

// A trigger volume of the level that sets off scripted sequences: when a collider of a given tag enters or
// leaves it, when the level starts (a trigger asset), and when the view reaches a slider position and leaves it
// again. Each dispatch has a frequency: -1 unlimited, 0 none left, n > 0 that many more; they only count down.
class EventTrigger : public Component {
    // GameLevelManager finds these components by the type name "EventTrigger" given as a string,
    // so a rename of the class has to be carried over to that lookup.
    TAKO_COMPONENT(EventTrigger, Component)

public:
    // Within this of the watched slider position the view is "at" it.
    static constexpr float SliderPositionTolerance = 0.01f;

    // Finds the level manager of "GameLevelManager".
    void Created() override;
    // The start dispatch, when it is to run before the first frame.
    void Start() override;
    // The slider-position dispatch.
    void Update() override;
    void TriggerEnter(Collider& other) override;
    void TriggerExit(Collider& other) override;

    // The dispatches are public and take a tag at most, so other code can ask for one without
    // having a collider at hand.
    void DispatchStart();
    void DispatchTriggerEnter(const std::string& tag);
    void DispatchTriggerExit(const std::string& tag);
    void DispatchTriggerOnSliderPositionReached();

    bool SelectOnColliderTriggerEnter() const { return _selectOnColliderTriggerEnter; }
    void SetSelectOnColliderTriggerEnter(bool value) { _selectOnColliderTriggerEnter = value; }
    // May be null when no sequencer is set, so callers have to check it.
    EventObjectSequencer* ColliderTriggerEnterEvent() const { return _colliderTriggerEnterEvent.Get(); }
    void SetColliderTriggerEnterEvent(EventObjectSequencer* sequencer) { _colliderTriggerEnterEvent = sequencer; }
    const std::string& TriggerEnterTag() const { return _triggerEnterTag; }
    void SetTriggerEnterTag(std::string tag) { _triggerEnterTag = std::move(tag); }
    bool IsDispatchTriggerEnterInstantly() const { return _isDispatchTriggerEnterInstantly; }
    void SetIsDispatchTriggerEnterInstantly(bool value) { _isDispatchTriggerEnterInstantly = value; }
    int TriggerEnterFrequency() const { return _triggerEnterFrequency; }
    // Stored without a range check. The value replaces what is left instead of adding to it: 3
    // allows three more dispatches however many have run, 0 stops them and -1 lifts the limit.
    void SetTriggerEnterFrequency(int frequency) { _triggerEnterFrequency = frequency; }

    bool SelectOnColliderTriggerExit() const { return _selectOnColliderTriggerExit; }
    void SetSelectOnColliderTriggerExit(bool value) { _selectOnColliderTriggerExit = value; }
    EventObjectSequencer* ColliderTriggerExitEvent() const { return _colliderTriggerExitEvent.Get(); }
    void SetColliderTriggerExitEvent(EventObjectSequencer* sequencer) { _colliderTriggerExitEvent = sequencer; }
    const std::string& TriggerExitTag() const { return _triggerExitTag; }
    void SetTriggerExitTag(std::string tag) { _triggerExitTag = std::move(tag); }
    bool IsDispatchTriggerExitInstantly() const { return _isDispatchTriggerExitInstantly; }
    void SetIsDispatchTriggerExitInstantly(bool value) { _isDispatchTriggerExitInstantly = value; }
    int TriggerExitFrequency() const { return _triggerExitFrequency; }
    // Counted apart from the enter frequency, so using up one leaves the other as it was.
    void SetTriggerExitFrequency(int frequency) { _triggerExitFrequency = frequency; }

    bool SelectOnStart() const { return _selectOnStart; }
    void SetSelectOnStart(bool value) { _selectOnStart = value; }
    TriggerEvent* OnStartEventTrigger() const { return _onStartEventTrigger.Get(); }
    // Takes an asset, not a scene component as the other setters of targets do. This kind of
    // dispatch has no tag and no frequency.
    void SetOnStartEventTrigger(TriggerEvent* trigger) { _onStartEventTrigger = trigger; }
    bool IsDispatchOnStartInstantly() const { return _isDispatchOnStartInstantly; }
    void SetIsDispatchOnStartInstantly(bool value) { _isDispatchOnStartInstantly = value; }

    bool SelectOnHitSliderPosition() const { return _selectOnHitSliderPosition; }
    void SetSelectOnHitSliderPosition(bool value) { _selectOnHitSliderPosition = value; }
    const std::string& OnHitSliderPositionTag() const { return _onHitSliderPositionTag; }
    void SetOnHitSliderPositionTag(std::string tag) { _onHitSliderPositionTag = std::move(tag); }
    EventObjectSequencer* OnHitSliderPositionEventTrigger() const { return _onHitSliderPositionEventTrigger.Get(); }
    void SetOnHitSliderPositionEventTrigger(EventObjectSequencer* s) { _onHitSliderPositionEventTrigger = s; }
    EventObjectSequencer* OnLeaveSliderPositionEventTrigger() const { return _onLeaveSliderPositionEventTrigger.Get(); }
    // Separate from the sequencer for reaching the position, so either of the two can be set
    // without the other.
    void SetOnLeaveSliderPositionEventTrigger(EventObjectSequencer* s) { _onLeaveSliderPositionEventTrigger = s; }
    float SliderPosition() const { return _sliderPosition; }
    // Compared with SliderPositionTolerance: for a position of 0.5, a view at 0.495 is at it and a
    // view at 0.52 is not.
    void SetSliderPosition(float position) { _sliderPosition = position; }
    bool IsDispatchOnHitSliderPositionInstantly() const { return _isDispatchOnHitSliderPositionInstantly; }
    void SetIsDispatchOnHitSliderPositionInstantly(bool value) { _isDispatchOnHitSliderPositionInstantly = value; }
    int OnHitSliderPositionFrequency() const { return _onHitSliderPositionFrequency; }
    void SetOnHitSliderPositionFrequency(int frequency) { _onHitSliderPositionFrequency = frequency; }
    // There is no setter, because this is state of the running trigger and not a setting.
    bool SliderHit() const { return _sliderHit; }

    GameLevelManager* LevelManager() const;
    void SetLevelManager(GameLevelManager* levelManager);

    static void Fields(FieldList<EventTrigger>& f);

private:
    // Runs `sequencer` for this trigger's object; a missing one is reported (`what` names the dispatch).
    bool Run(EventObjectSequencer* sequencer, const char* what);

    bool _selectOnColliderTriggerEnter = false;
    Ref<EventObjectSequencer> _colliderTriggerEnterEvent;
    std::string _triggerEnterTag;
    bool _isDispatchTriggerEnterInstantly = true;
    // The default of -1 never runs out.
    int _triggerEnterFrequency = -1;
    bool _repeatTriggerEnter = false;  // authored only
    bool _selectOnColliderTriggerExit = false;
    Ref<EventObjectSequencer> _colliderTriggerExitEvent;
    std::string _triggerExitTag;
    bool _isDispatchTriggerExitInstantly = true;
    int _triggerExitFrequency = -1;
    bool _repeatTriggerExit = false;  // authored only
    bool _selectOnStart = false;
    AssetRef<TriggerEvent> _onStartEventTrigger;
    // Off by default, unlike the other three instant flags.
    bool _isDispatchOnStartInstantly = false;
    bool _selectOnHitSliderPosition = false;
    std::string _onHitSliderPositionTag;  // authored only
    Ref<EventObjectSequencer> _onHitSliderPositionEventTrigger;
    Ref<EventObjectSequencer> _onLeaveSliderPositionEventTrigger;
    float _sliderPosition = 0.0f;
    bool _isDispatchOnHitSliderPositionInstantly = true;  // authored only
    int _onHitSliderPositionFrequency = -1;
    // Remembers whether the view was already at the position. The current slider value alone can't
    // tell arriving from staying, or leaving from having been away all along.
    bool _sliderHit = false;
    // Looked up when the component is created; SetLevelManager() can supply another.
    Ref<GameLevelManager> _levelManager;
};

}  // namespace tako
