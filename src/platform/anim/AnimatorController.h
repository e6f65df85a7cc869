#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace tako {

enum class AnimatorParameterKind { Bool, Int, Float, Trigger };

const char* ToString(AnimatorParameterKind kind);

// A parameter as authored: name, kind and the value it starts with (the member matching the kind).
struct AnimatorParameterDef {
    std::string Name;
    AnimatorParameterKind Kind = AnimatorParameterKind::Bool;
    bool DefaultBool = false;
    int DefaultInt = 0;
    float DefaultFloat = 0.0f;
};

enum class ConditionMode {
    True,       // bool is set
    False,      // bool is clear
    Greater,    // int/float > threshold
    Less,       // int/float < threshold
    Equals,     // int/float == threshold
    NotEquals,  // int/float != threshold
    Trigger,    // trigger is latched (taking the transition clears it)
};

struct AnimatorCondition {
    int Parameter = 0;  // index into Parameters()
    ConditionMode Mode = ConditionMode::True;
    double Threshold = 0.0;
};

struct AnimatorState {
    std::string Name;
    int Clip = -1;  // index into Clips(); -1 = an empty state (length 0)
    float Speed = 1.0f;
    bool Loop = false;
};

inline constexpr int kAnyState = -1;

struct AnimatorTransition {
    int From = kAnyState;  // source state index, or kAnyState
    int To = 0;
    std::vector<AnimatorCondition> Conditions;  // all must hold
    bool HasExitTime = false;
    float ExitTime = 1.0f;   // normalized time of the source state
    float Duration = 0.0f;   // recorded only: every transition switches at once
    // Any-state transitions only: may it fire while already in its destination state (restarting it)?
    bool CanTransitionToSelf = false;
};

// An animator controller: parameters in authored order, the states of layer 0 with their clips, the default
// state and the transitions. Built in code or read from a JSON file (format in content/anim/README.md).
// Immutable once shared between animators.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = {});

    // Reads a controller. `source` names the file in errors; `loadClip` resolves clip entries that are asset
    // paths (strings) and may be empty when every clip is inline. Throws AnimationFormatError.
    using ClipLoader = std::function<std::shared_ptr<const AnimationClip>(std::string_view path)>;
    static std::shared_ptr<AnimatorController> Parse(std::string_view json, std::string_view source,
                                                     ClipLoader loadClip = nullptr);

    const std::string& Name() const { return _name; }

    // Building; each returns the new entry's index. Throws AnimationFormatError on duplicates.
    int AddParameter(AnimatorParameterDef parameter);
    int AddClip(std::shared_ptr<const AnimationClip> clip);
    int AddState(AnimatorState state);
    void AddTransition(AnimatorTransition transition);
    void SetDefaultState(int state);
    // Checks indices and condition kinds; throws AnimationFormatError naming the first fault.
    void Validate() const;

    const std::vector<AnimatorParameterDef>& Parameters() const { return _parameters; }
    const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return _clips; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
    int DefaultState() const { return _defaultState; }

    int FindParameter(std::string_view name) const;  // -1 when missing
    int FindState(std::string_view name) const;      // -1 when missing
    int FindClip(std::string_view name) const;       // -1 when missing

    // The clip of a state, or null for an empty state.
    const AnimationClip* ClipOf(int state) const;
    // A state's clip length in seconds (0 for an empty state).
    float StateLength(int state) const;

    // Transition indices in evaluation order: any-state ones, and those leaving one state (authored order).
    const std::vector<int>& AnyStateTransitions() const { return _anyState; }
    const std::vector<int>& TransitionsFrom(int state) const;

private:
    std::string _name;
    std::vector<AnimatorParameterDef> _parameters;
    std::vector<std::shared_ptr<const AnimationClip>> _clips;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    int _defaultState = 0;
    std::vector<int> _anyState;
    std::vector<std::vector<int>> _fromState;
};

}  // namespace tako
