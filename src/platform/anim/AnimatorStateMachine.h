#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"

namespace tako {

// The current state as of the last update.
struct AnimatorStateInfo {
    std::string Name;
    float NormalizedTime = 0.0f;  // state time / clip length; grows past 1 on a looping clip (whole passes)
    float Length = 0.0f;          // clip length in seconds
    float Speed = 1.0f;
    bool Loop = false;
};

struct AnimatorClipInfo {
    std::string Name;
    float Length = 0.0f;
};

// The logic of one animator, free of scene objects: parameter values, the current state of layer 0 and its
// time, pending Play requests; Step() runs one animator update and reports the animation events it crossed.
//
// Parameter access by a missing name or through the wrong kind ignores the write, reads false/0/0.0 and
// warns once per name for the life of the machine. Resetting a non-trigger parameter does nothing silently
// (clearing every parameter "as a trigger" is how callers drop stale triggers).
class AnimatorStateMachine {
public:
    using WarningSink = std::function<void(const std::string&)>;

    explicit AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller = nullptr);

    // New controller: parameters take their defaults, the default state restarts at time 0, no Play pending.
    // A controller that fails Validate() is refused with a platform error (the machine then has none).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

    // Where warnings go; the text names the parameter or state ("parameter \"x\" does not exist"). Default:
    // platform warnings prefixed "Animator: ".
    void SetWarningSink(WarningSink sink);

    std::span<const AnimatorParameterDef> Parameters() const;
    bool HasParameter(std::string_view name) const;

    void SetBool(std::string_view name, bool value);
    void SetInt(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    bool GetBool(std::string_view name);
    int GetInt(std::string_view name);
    float GetFloat(std::string_view name);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Whether a trigger is latched (false for any other name, without a warning).
    bool IsTriggerSet(std::string_view name) const;

    // Recorded and applied at the start of the next Step(); the latest request wins. Unknown state: warning.
    void Play(std::string_view state);
    bool HasPendingPlay() const { return _pendingPlay >= 0; }

    const AnimatorStateInfo& CurrentState() const { return _info; }
    bool IsInState(std::string_view name) const;
    float NormalizedTime() const { return _info.NormalizedTime; }
    int CurrentStateIndex() const { return _state; }
    // Seconds since the current state was entered (not wrapped), and the clip time it maps to.
    double StateTime() const { return _elapsed; }
    double ClipTime() const;
    const AnimationClip* CurrentClip() const;
    // Counts every entry into a state (Play, transition, restart); changes whenever the state time restarts.
    unsigned EnterCount() const { return _enterCount; }

    std::vector<AnimatorClipInfo> Clips() const;

    // One animator update: a pending Play, else at most one transition (any-state ones first, then the current
    // state's, in authored order); then state time += delta x speed, looping clips wrapping, others holding at
    // their end. Appends the crossed events in firing order: (previous, current], or [0, current] on the first
    // update in a state.
    void Step(float delta, std::vector<const AnimationEvent*>& firedEvents);

    // Back to the default state at time 0 (its next update counts as the first in it). Parameters, latched
    // triggers and a pending Play are kept.
    void Restart();

private:
    struct Value {
        bool Bool = false;  // bools and latched triggers
        int Int = 0;
        float Float = 0.0f;
    };

    // Index of the parameter if it exists with that kind; else warns once and gives -1.
    int Lookup(std::string_view name, AnimatorParameterKind kind);
    void WarnOnce(const std::string& key, const std::string& text);
    bool Holds(const AnimatorTransition& t) const;
    int ChooseTransition() const;
    void Enter(int state);
    void RefreshInfo();

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<Value> _values;
    int _state = -1;
    double _elapsed = 0.0;
    bool _firstUpdate = true;
    int _pendingPlay = -1;
    unsigned _enterCount = 0;
    AnimatorStateInfo _info;
    WarningSink _warn;
    std::set<std::string, std::less<>> _warned;
};

}  // namespace tako
