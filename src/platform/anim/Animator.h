#pragma once

#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationPose.h"
#include "platform/anim/AnimatorStateMachine.h"
#include "platform/core/Component.h"

namespace tako {

// Plays an animator controller on its object: parameters, the states of layer 0, clips written to the object's
// hierarchy and animation events sent to its components by method name. Updated in the animator phase, after
// the timelines and before LateUpdate, in id order (AnimatorSystem).
//
// Parameters change the moment they are written, but state queries report what the most recent animator update
// reached: a trigger or Play issued in Update() is reflected once the animator phase of that frame has run.
//
// Each update writes the current clip's pose (also headless) and then fires the crossed animation events: each
// calls the method of its name on every component of this object that registered it (REGISTER_METHOD). An
// event with no receiver, or with an argument the method cannot take, logs a platform warning once per
// animator and method. An event that disables or deactivates the animator drops the rest of that update's.
//
// A disabled animator stands still (it neither advances nor fires events) yet takes parameter writes and keeps
// its state for when it is enabled again.
//
// Inactive object, by design: the animator stands still as when disabled and remembers everything written to
// it meanwhile (values, latched triggers, a pending Play). Becoming active again sends it back to its default
// state from the beginning, and its first update after that picks transitions from the remembered values.
// Game code sets up markers, cages and meshes while they are hidden; they must appear in the state that was
// asked for, not in one left over from before.
class Animator : public Component {
    TAKO_COMPONENT(Animator, Component)

public:
    Animator();
    ~Animator() override;

    // Authored: "Controller", the controller's asset path ("anim/NodeMarker").
    static void Fields(FieldList<Animator>& f);

    const std::string& ControllerPath() const { return _controllerPath; }
    // Loads the controller at that path (empty: none). Parameters take their defaults, the default state starts.
    void SetControllerPath(std::string path);
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return _machine.Controller().get(); }

    // (name, kind) in authored order.
    std::span<const AnimatorParameterDef> Parameters() const { return _machine.Parameters(); }
    bool HasParameter(std::string_view name) const { return _machine.HasParameter(name); }

    // Unknown names, or names of another kind, are ignored on write and read as false/0/0.0; each such name is
    // reported once per animator as a platform warning.
    void SetBool(std::string_view name, bool value) { _machine.SetBool(name, value); }
    void SetInt(std::string_view name, int value) { _machine.SetInt(name, value); }
    void SetFloat(std::string_view name, float value) { _machine.SetFloat(name, value); }
    bool GetBool(std::string_view name) { return _machine.GetBool(name); }
    int GetInt(std::string_view name) { return _machine.GetInt(name); }
    float GetFloat(std::string_view name) { return _machine.GetFloat(name); }
    // Latched until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name) { _machine.SetTrigger(name); }
    // Clears a latched trigger. Any other kind of parameter is left alone, without a warning (callers clear stale
    // triggers by resetting every parameter).
    void ResetTrigger(std::string_view name) { _machine.ResetTrigger(name); }

    // Applied at the start of the next animator update (that state from time 0, no transition in that update).
    // Unknown state: platform warning, ignored.
    void Play(std::string_view state) { _machine.Play(state); }
    // Nothing to stop: kept for callers that stop playback before playing a trigger.
    void StopPlayback() {}

    const AnimatorStateInfo& CurrentState() const { return _machine.CurrentState(); }
    bool IsInState(std::string_view name) const { return _machine.IsInState(name); }
    float NormalizedTime() const { return _machine.NormalizedTime(); }
    // (name, length in seconds) of the controller's clips.
    std::vector<AnimatorClipInfo> Clips() const { return _machine.Clips(); }

    // Playback rate of every state (default 1; 2 plays every clip in half its length). Negative values count as 0.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed > 0.0f ? speed : 0.0f; }

    // One animator update with the given frame time, scaled by Speed(); the animator phase calls it for every
    // enabled animator on an active object. Writes the pose and fires the crossed events.
    void Tick(float delta);

    // The logic behind this component (tests and tools).
    const AnimatorStateMachine& Machine() const { return _machine; }

protected:
    void Created() override;
    void Enabled() override;
    void Disabled() override;

private:
    friend class AnimatorSystem;
    float _speed = 1.0f;
    // Seen on an inactive object by the animator phase: restart when it is active again.
    void NoteInactive() { _restartOnActivation = true; }
    void Warn(const std::string& key, const std::string& text);
    void Fire(const AnimationEvent& event);
    std::string Label() const;

    std::string _controllerPath;
    AnimatorStateMachine _machine;
    AnimationPose _pose;
    std::vector<const AnimationEvent*> _fired;  // reused every update
    unsigned _poseEnterCount = 0;               // state entry the pose last looked for missing targets at
    std::set<std::string, std::less<>> _warned;
    bool _registered = false;
    bool _restartOnActivation = false;
};

}  // namespace tako
