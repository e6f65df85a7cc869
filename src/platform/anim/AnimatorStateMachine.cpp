/*
 * Runs an animation state graph against a shared, validated controller, keeping only the mutable
 * part here: parameter values, the current state index, the time spent in it and a pending Play
 * request. Setters write values and Play stores an index; neither changes state until Step picks a
 * switch, advances the time and collects events. Parameter values sit in a vector parallel to the
 * controller's parameter list, so one index serves both. Queries read a cached info struct,
 * rebuilt after each entry and each advance. A state index of -1 means there is nothing to run,
 * and Step then returns at once.
 */
#include "platform/anim/AnimatorStateMachine.h"

#include <cmath>

#include "platform/io/Log.h"

namespace tako {

AnimatorStateMachine::AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

void AnimatorStateMachine::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (controller) {
        // Parsed controllers are valid already; one built in code is checked here, so no index is ever wild.
        try {
            // Validation comes before any member is touched, because the later code indexes states
            // and parameters without bounds checks.
            controller->Validate();
        } catch (const AnimationFormatError& e) {
            Log::PlatformError(std::string("Animator: controller refused: ") + e.what());
            controller.reset();
        }
    }
    _controller = std::move(controller);
    _values.clear();
    // The pending index refers to the old controller's state list and would select an unrelated
    // state in the new one.
    _pendingPlay = -1;
    if (_controller) {
        for (const AnimatorParameterDef& p : _controller->Parameters()) {
            // One entry per parameter, in the same order. Triggers share the Bool member with
            // bools, so the kind test makes them start unlatched whatever DefaultBool says.
            _values.push_back(Value{p.Kind == AnimatorParameterKind::Bool && p.DefaultBool, p.DefaultInt, p.DefaultFloat});
        }
    }
    Restart();
}

void AnimatorStateMachine::SetWarningSink(WarningSink sink) { _warn = std::move(sink); }

std::span<const AnimatorParameterDef> AnimatorStateMachine::Parameters() const {
    if (!_controller) return {};
    return _controller->Parameters();
}

bool AnimatorStateMachine::HasParameter(std::string_view name) const {
    return _controller && _controller->FindParameter(name) >= 0;
}

void AnimatorStateMachine::WarnOnce(const std::string& key, const std::string& text) {
    // The set keeps its keys across controller changes, so a name already reported stays quiet.
    // The prefixes "p:" and "s:" let a parameter and a state of the same name each warn once.
    if (!_warned.insert(key).second) return;
    if (_warn) {
        _warn(text);
    } else {
        Log::PlatformWarning("Animator: " + text);
    }
}

int AnimatorStateMachine::Lookup(std::string_view name, AnimatorParameterKind kind) {
    const int index = _controller ? _controller->FindParameter(name) : -1;
    if (index < 0) {
        WarnOnce("p:" + std::string(name), "parameter \"" + std::string(name) + "\" does not exist");
        return -1;
    }
    const AnimatorParameterKind actual = _controller->Parameters()[static_cast<std::size_t>(index)].Kind;
    if (actual != kind) {
        // Uses the same key as the missing-name warning, so a name reported for one reason is not
        // reported again for the other.
        WarnOnce("p:" + std::string(name), "parameter \"" + std::string(name) + "\" is " + ToString(actual) + ", not " +
                           ToString(kind));
        return -1;
    }
    return index;
}

void AnimatorStateMachine::SetBool(std::string_view name, bool value) {
    if (int i = Lookup(name, AnimatorParameterKind::Bool); i >= 0) _values[static_cast<std::size_t>(i)].Bool = value;
}

void AnimatorStateMachine::SetInt(std::string_view name, int value) {
    if (int i = Lookup(name, AnimatorParameterKind::Int); i >= 0) _values[static_cast<std::size_t>(i)].Int = value;
}

void AnimatorStateMachine::SetFloat(std::string_view name, float value) {
    if (int i = Lookup(name, AnimatorParameterKind::Float); i >= 0) _values[static_cast<std::size_t>(i)].Float = value;
}

bool AnimatorStateMachine::GetBool(std::string_view name) {
    // Lookup may record a warning, which is why the getters are not const.
    const int i = Lookup(name, AnimatorParameterKind::Bool);
    return i >= 0 && _values[static_cast<std::size_t>(i)].Bool;
}

int AnimatorStateMachine::GetInt(std::string_view name) {
    const int i = Lookup(name, AnimatorParameterKind::Int);
    return i >= 0 ? _values[static_cast<std::size_t>(i)].Int : 0;
}

float AnimatorStateMachine::GetFloat(std::string_view name) {
    const int i = Lookup(name, AnimatorParameterKind::Float);
    return i >= 0 ? _values[static_cast<std::size_t>(i)].Float : 0.0f;
}

void AnimatorStateMachine::SetTrigger(std::string_view name) {
    if (int i = Lookup(name, AnimatorParameterKind::Trigger); i >= 0) _values[static_cast<std::size_t>(i)].Bool = true;
}

void AnimatorStateMachine::ResetTrigger(std::string_view name) {
    // Searches directly instead of through Lookup, which would warn about a parameter of another
    // kind; only a missing name is reported here.
    const int index = _controller ? _controller->FindParameter(name) : -1;
    if (index < 0) {
        WarnOnce("p:" + std::string(name), "parameter \"" + std::string(name) + "\" does not exist");
        return;
    }
    if (_controller->Parameters()[static_cast<std::size_t>(index)].Kind == AnimatorParameterKind::Trigger) {
        _values[static_cast<std::size_t>(index)].Bool = false;
    }
}

bool AnimatorStateMachine::IsTriggerSet(std::string_view name) const {
    const int index = _controller ? _controller->FindParameter(name) : -1;
    return index >= 0 &&
           _controller->Parameters()[static_cast<std::size_t>(index)].Kind == AnimatorParameterKind::Trigger &&
           _values[static_cast<std::size_t>(index)].Bool;
}

void AnimatorStateMachine::Play(std::string_view state) {
    const int index = _controller ? _controller->FindState(state) : -1;
    if (index < 0) {
        WarnOnce("s:" + std::string(state), "state \"" + std::string(state) + "\" does not exist");
        return;
    }
    _pendingPlay = index;
}

bool AnimatorStateMachine::IsInState(std::string_view name) const { return _state >= 0 && _info.Name == name; }

const AnimationClip* AnimatorStateMachine::CurrentClip() const {
    return _controller ? _controller->ClipOf(_state) : nullptr;
}

double AnimatorStateMachine::ClipTime() const {
    const AnimationClip* clip = CurrentClip();
    // The elapsed time is not wrapped, so the clip needs the loop flag to map it into its own
    // range.
    return clip ? clip->ClipTime(_elapsed, _info.Loop) : 0.0;
}

std::vector<AnimatorClipInfo> AnimatorStateMachine::Clips() const {
    std::vector<AnimatorClipInfo> clips;
    if (!_controller) return clips;
    for (const auto& clip : _controller->Clips()) clips.push_back({clip->Name(), clip->Length()});
    return clips;
}

bool AnimatorStateMachine::Holds(const AnimatorTransition& t) const {
    if (t.HasExitTime) {
        const double length = _controller->StateLength(_state);
        // An empty state counts as finished, so an exit time of 1 or less is met immediately.
        const double normalized = length > 0.0 ? _elapsed / length : 1.0;
        const bool loop = _info.Loop && length > 0.0;
        // On a looping state an exit time below 1 comes round once per pass.
        const double reached = (loop && t.ExitTime < 1.0f) ? normalized - std::floor(normalized) : normalized;
        if (reached < static_cast<double>(t.ExitTime)) return false;
    }
    for (const AnimatorCondition& c : t.Conditions) {
        const Value& v = _values[static_cast<std::size_t>(c.Parameter)];
        const AnimatorParameterKind kind = _controller->Parameters()[static_cast<std::size_t>(c.Parameter)].Kind;
        const double number = kind == AnimatorParameterKind::Int ? static_cast<double>(v.Int) : static_cast<double>(v.Float);
        bool ok = false;
        switch (c.Mode) {
            case ConditionMode::True: ok = v.Bool; break;
            case ConditionMode::False: ok = !v.Bool; break;
            case ConditionMode::Trigger: ok = v.Bool; break;
            case ConditionMode::Greater: ok = number > c.Threshold; break;
            case ConditionMode::Less: ok = number < c.Threshold; break;
            case ConditionMode::Equals: ok = number == c.Threshold; break;
            case ConditionMode::NotEquals: ok = number != c.Threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Returns the index of the first transition that holds, or -1. It changes nothing: triggers are
// cleared by Step, and only for the transition chosen.
int AnimatorStateMachine::ChooseTransition() const {
    const auto& transitions = _controller->Transitions();
    for (int i : _controller->AnyStateTransitions()) {
        const AnimatorTransition& t = transitions[static_cast<std::size_t>(i)];
        // Without this skip, a bool condition that stays true would re-enter the state on every
        // Step and hold its time near the start.
        if (t.To == _state && !t.CanTransitionToSelf) continue;
        if (Holds(t)) return i;
    }
    for (int i : _controller->TransitionsFrom(_state)) {
        if (Holds(transitions[static_cast<std::size_t>(i)])) return i;
    }
    return -1;
}

// Shared by Play, transitions and Restart. Time must be reset before RefreshInfo, which derives
// the normalized time from it.
void AnimatorStateMachine::Enter(int state) {
    ++_enterCount;
    _state = state;
    _elapsed = 0.0;
    _firstUpdate = true;
    RefreshInfo();
}

void AnimatorStateMachine::Restart() {
    // With no states there is no default to enter, so the machine goes idle and the entry counter
    // stays unchanged.
    if (!_controller || _controller->States().empty()) {
        _state = -1;
        _elapsed = 0.0;
        _firstUpdate = true;
        _info = AnimatorStateInfo{};
        return;
    }
    Enter(_controller->DefaultState());
}

void AnimatorStateMachine::RefreshInfo() {
    if (_state < 0) {
        _info = AnimatorStateInfo{};
        return;
    }
    const AnimatorState& s = _controller->States()[static_cast<std::size_t>(_state)];
    _info.Name = s.Name;
    _info.Length = _controller->StateLength(_state);
    _info.Speed = s.Speed;
    _info.Loop = s.Loop;
    // An empty state reports 1, matching how Holds treats it for exit times.
    _info.NormalizedTime = _info.Length > 0.0f ? static_cast<float>(_elapsed / _info.Length) : 1.0f;
}

void AnimatorStateMachine::Step(float delta, std::vector<const AnimationEvent*>& firedEvents) {
    if (!_controller || _state < 0) return;

    // A pending Play takes the place of transition selection for this update, so latched triggers
    // stay latched for the next one.
    if (_pendingPlay >= 0) {
        Enter(_pendingPlay);
        _pendingPlay = -1;
    } else if (const int chosen = ChooseTransition(); chosen >= 0) {
        const AnimatorTransition& t = _controller->Transitions()[static_cast<std::size_t>(chosen)];
        // Only triggers named by the taken transition are consumed; others remain latched until
        // used or reset. Conditions were tested against the time reached by the previous Step,
        // since the advance comes below.
        for (const AnimatorCondition& c : t.Conditions) {
            if (c.Mode == ConditionMode::Trigger) _values[static_cast<std::size_t>(c.Parameter)].Bool = false;
        }
        Enter(t.To);
    }

    // Read after the possible switch, so the new state already advances by this update's delta at
    // its own speed.
    const AnimatorState& state = _controller->States()[static_cast<std::size_t>(_state)];
    const AnimationClip* clip = _controller->ClipOf(_state);
    const double length = clip ? clip->Length() : 0.0;
    const bool loop = state.Loop && length > 0.0;
    // A zero or negative delta adds no time, yet the switch above and the event collection below
    // still happen.
    const double step = delta > 0.0f ? static_cast<double>(delta) * state.Speed : 0.0;
    const double previous = _elapsed;
    // For a non-looping 1.5 s clip at 1.0 s, a delta of 0.5 at speed 2 would reach 2.0 and is held
    // at 1.5. An empty state has length 0 and stays at 0.
    _elapsed = loop ? _elapsed + step : std::min(_elapsed + step, length);
    if (clip) clip->CollectEvents(previous, _elapsed, _firstUpdate, loop, firedEvents);
    // Cleared only after the events are collected, so an event at time 0 can fire on the first
    // update and is not repeated by the next.
    _firstUpdate = false;
    RefreshInfo();
}

}  // namespace tako
