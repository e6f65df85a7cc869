/*
 * Builds an animator's state graph and checks it before use. Parameters, clips, states and
 * transitions sit in vectors and refer to each other by index, so names matter only for lookups
 * and messages. The Add methods append and reject repeated names, Validate checks the references
 * and condition modes once everything is in place, and Parse drives both from JSON. Parse has to
 * add parameters, clips and states before the transitions that refer to them, because it turns
 * names into indices right away.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/anim/AnimJson.h"

namespace tako {

const char* ToString(AnimatorParameterKind kind) {
    switch (kind) {
        case AnimatorParameterKind::Bool: return "Bool";
        case AnimatorParameterKind::Int: return "Int";
        case AnimatorParameterKind::Float: return "Float";
        case AnimatorParameterKind::Trigger: return "Trigger";
    }
    return "?";
}

AnimatorController::AnimatorController(std::string name) : _name(std::move(name)) {}

// The returned index is the parameter's position in the list, the number that conditions store; it
// stays valid because parameters are appended at the end.
int AnimatorController::AddParameter(AnimatorParameterDef parameter) {
    if (parameter.Name.empty()) throw AnimationFormatError(_name + ": empty parameter name");
    if (FindParameter(parameter.Name) >= 0) {
        throw AnimationFormatError(_name + ": parameter \"" + parameter.Name + "\" defined twice");
    }
    _parameters.push_back(std::move(parameter));
    return static_cast<int>(_parameters.size()) - 1;
}

// Clip names must be unique because states find their clip through FindClip, which returns the
// first match. The null check comes first, as the name is read through the pointer.
int AnimatorController::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) throw AnimationFormatError(_name + ": null clip");
    if (FindClip(clip->Name()) >= 0) {
        throw AnimationFormatError(_name + ": clip \"" + clip->Name() + "\" defined twice");
    }
    _clips.push_back(std::move(clip));
    return static_cast<int>(_clips.size()) - 1;
}

int AnimatorController::AddState(AnimatorState state) {
    if (state.Name.empty()) throw AnimationFormatError(_name + ": empty state name");
    // Parse reads "*" in a transition's "from" as any state, so a state of that name could not be
    // told apart.
    if (state.Name == "*") throw AnimationFormatError(_name + ": \"*\" stands for any state and cannot name one");
    if (FindState(state.Name) >= 0) {
        throw AnimationFormatError(_name + ": state \"" + state.Name + "\" defined twice");
    }
    _states.push_back(std::move(state));
    // _fromState grows in step with _states, one list of outgoing transitions per state, so a
    // state index is valid in both.
    _fromState.emplace_back();
    return static_cast<int>(_states.size()) - 1;
}

// Files the transition's index under its source state or in the any-state list, in the order
// added. The source state must therefore exist already, whereas To and the conditions are left to
// Validate. A bad From throws before anything is stored, so the lists stay consistent.
void AnimatorController::AddTransition(AnimatorTransition transition) {
    const int index = static_cast<int>(_transitions.size());
    if (transition.From == kAnyState) {
        _anyState.push_back(index);
    } else if (transition.From >= 0 && transition.From < static_cast<int>(_states.size())) {
        _fromState[static_cast<std::size_t>(transition.From)].push_back(index);
    } else {
        throw AnimationFormatError(_name + ": transition " + std::to_string(index) + " leaves an unknown state");
    }
    _transitions.push_back(std::move(transition));
}

// Takes any number unchecked, so the state may be added afterwards; Validate rejects an index
// outside the state list.
void AnimatorController::SetDefaultState(int state) { _defaultState = state; }

// Throws on the first problem found and changes nothing. The Add methods leave these checks open
// because a reference may point to a part that is added later.
void AnimatorController::Validate() const {
    const int stateCount = static_cast<int>(_states.size());
    if (stateCount == 0) throw AnimationFormatError(_name + ": a controller needs at least one state");
    if (_defaultState < 0 || _defaultState >= stateCount) throw AnimationFormatError(_name + ": bad default state");
    for (const AnimatorState& s : _states) {
        // -1 is allowed and means a state without a clip; with 2 clips the valid range is -1 to 1.
        if (s.Clip < -1 || s.Clip >= static_cast<int>(_clips.size())) {
            throw AnimationFormatError(_name + ": state \"" + s.Name + "\" has an unknown clip");
        }
        // The negated comparison makes NaN fail too; s.Speed < 0 would let it pass.
        if (!(s.Speed >= 0.0f)) throw AnimationFormatError(_name + ": state \"" + s.Name + "\" has a negative speed");
    }
    for (std::size_t i = 0; i < _transitions.size(); ++i) {
        const AnimatorTransition& t = _transitions[i];
        const std::string where = _name + ": transition " + std::to_string(i);
        if (t.To < 0 || t.To >= stateCount) throw AnimationFormatError(where + " enters an unknown state");
        for (const AnimatorCondition& c : t.Conditions) {
            if (c.Parameter < 0 || c.Parameter >= static_cast<int>(_parameters.size())) {
                throw AnimationFormatError(where + " tests an unknown parameter");
            }
            const AnimatorParameterDef& p = _parameters[static_cast<std::size_t>(c.Parameter)];
            // The mode must suit the parameter's kind: True and False need a Bool, Trigger a
            // Trigger, the comparisons an Int or Float. Starting from false rejects a mode that no
            // case names.
            bool fits = false;
            switch (c.Mode) {
                case ConditionMode::True:
                case ConditionMode::False:
                    fits = p.Kind == AnimatorParameterKind::Bool;
                    break;
                case ConditionMode::Trigger:
                    fits = p.Kind == AnimatorParameterKind::Trigger;
                    break;
                case ConditionMode::Greater:
                case ConditionMode::Less:
                case ConditionMode::Equals:
                case ConditionMode::NotEquals:
                    fits = p.Kind == AnimatorParameterKind::Int || p.Kind == AnimatorParameterKind::Float;
                    break;
            }
            if (!fits) {
                throw AnimationFormatError(where + ": condition does not fit the " + ToString(p.Kind) +
                                           " parameter \"" + p.Name + "\"");
            }
        }
        // Such a transition would have nothing that decides when it is taken; an exit time alone
        // is enough.
        if (t.Conditions.empty() && !t.HasExitTime) {
            throw AnimationFormatError(where + " has neither conditions nor an exit time");
        }
    }
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindClip(std::string_view name) const {
    for (std::size_t i = 0; i < _clips.size(); ++i) {
        if (_clips[i]->Name() == name) return static_cast<int>(i);
    }
    return -1;
}

// Returns null both for an index outside the state list and for a state without a clip. The clip
// index has no upper check here, as Validate covers it, and the controller keeps ownership of the
// clip.
const AnimationClip* AnimatorController::ClipOf(int state) const {
    if (state < 0 || state >= static_cast<int>(_states.size())) return nullptr;
    const int clip = _states[static_cast<std::size_t>(state)].Clip;
    return clip < 0 ? nullptr : _clips[static_cast<std::size_t>(clip)].get();
}

float AnimatorController::StateLength(int state) const {
    const AnimationClip* clip = ClipOf(state);
    return clip ? clip->Length() : 0.0f;
}

const std::vector<int>& AnimatorController::TransitionsFrom(int state) const {
    // Static, so the reference returned for an unknown index stays valid after the call.
    static const std::vector<int> kNone;
    if (state < 0 || state >= static_cast<int>(_fromState.size())) return kNone;
    return _fromState[static_cast<std::size_t>(state)];
}

// ---- JSON ----

namespace {

using animjson::Context;
using animjson::Json;

// Accepts exactly the four lowercase words. The code counts on Fail not coming back, which is why
// no return follows it.
AnimatorParameterKind ReadKind(const Json& j, const Context& where) {
    const std::string kind = animjson::ReadString(j, where);
    if (kind == "bool") return AnimatorParameterKind::Bool;
    if (kind == "int") return AnimatorParameterKind::Int;
    if (kind == "float") return AnimatorParameterKind::Float;
    if (kind == "trigger") return AnimatorParameterKind::Trigger;
    where.Fail("unknown parameter kind \"" + kind + "\" (bool, int, float or trigger)");
}

ConditionMode ReadMode(const Json& j, const Context& where) {
    const std::string mode = animjson::ReadString(j, where);
    if (mode == "true") return ConditionMode::True;
    if (mode == "false") return ConditionMode::False;
    if (mode == "greater") return ConditionMode::Greater;
    if (mode == "less") return ConditionMode::Less;
    if (mode == "equals") return ConditionMode::Equals;
    if (mode == "notEquals") return ConditionMode::NotEquals;
    if (mode == "trigger") return ConditionMode::Trigger;
    where.Fail("unknown condition mode \"" + mode + "\"");
}

AnimatorParameterDef ReadParameter(const Json& j, const Context& where) {
    animjson::RequireObject(j, where);
    animjson::RejectUnknownMembers(j, {"name", "kind", "default"}, where);
    AnimatorParameterDef p;
    p.Name = animjson::ReadString(animjson::RequireMember(j, "name", where), where.Member("name"));
    // The kind is read first because it decides how "default" is parsed and whether one is
    // allowed. Without a "default" the fields keep the initial values of AnimatorParameterDef.
    p.Kind = ReadKind(animjson::RequireMember(j, "kind", where), where.Member("kind"));
    if (const Json* d = animjson::FindMember(j, "default")) {
        const Context at = where.Member("default");
        switch (p.Kind) {
            case AnimatorParameterKind::Bool: p.DefaultBool = animjson::ReadBool(*d, at); break;
            case AnimatorParameterKind::Int: p.DefaultInt = animjson::ReadInt(*d, at); break;
            case AnimatorParameterKind::Float: p.DefaultFloat = animjson::ReadFloat(*d, at); break;
            case AnimatorParameterKind::Trigger: at.Fail("a trigger has no default (it starts clear)");
        }
    }
    return p;
}

// Finds only states that are already in the controller, so Parse reads the whole state list before
// any call to this. A transition may then name a state at any position of that list.
int StateIndex(const AnimatorController& c, const Json& j, const Context& where) {
    const std::string name = animjson::ReadString(j, where);
    const int index = c.FindState(name);
    if (index < 0) where.Fail("unknown state \"" + name + "\"");
    return index;
}

// Turns one condition into parameter index, mode and threshold. A missing mode is filled in from
// the parameter's kind, Trigger for a trigger and True for a bool, while a number has to say which
// comparison it wants.
AnimatorCondition ReadCondition(const AnimatorController& c, const Json& j, const Context& where) {
    animjson::RequireObject(j, where);
    animjson::RejectUnknownMembers(j, {"parameter", "mode", "value"}, where);
    AnimatorCondition condition;
    const std::string name = animjson::ReadString(animjson::RequireMember(j, "parameter", where), where.Member("parameter"));
    condition.Parameter = c.FindParameter(name);
    if (condition.Parameter < 0) where.Member("parameter").Fail("unknown parameter \"" + name + "\"");
    const AnimatorParameterKind kind = c.Parameters()[static_cast<std::size_t>(condition.Parameter)].Kind;
    if (const Json* m = animjson::FindMember(j, "mode")) {
        condition.Mode = ReadMode(*m, where.Member("mode"));
    } else if (kind == AnimatorParameterKind::Trigger) {
        condition.Mode = ConditionMode::Trigger;
    } else if (kind == AnimatorParameterKind::Bool) {
        condition.Mode = ConditionMode::True;
    } else {
        where.Fail("a number condition needs a \"mode\"");
    }
    // Depends on the mode, not on the parameter's kind. A bool parameter with mode "greater" and a
    // number as value thus gets through here and is turned down by Validate as not fitting.
    const bool numeric = condition.Mode != ConditionMode::True && condition.Mode != ConditionMode::False &&
                         condition.Mode != ConditionMode::Trigger;
    const Json* value = animjson::FindMember(j, "value");
    if (numeric) {
        if (!value) where.Fail("a number condition needs a \"value\"");
        // An int parameter takes its threshold through ReadInt, others through ReadFloat. The
        // double holds a 32-bit int exactly, where a float would round 16777217 to 16777216.
        condition.Threshold = kind == AnimatorParameterKind::Int
                                  ? static_cast<double>(animjson::ReadInt(*value, where.Member("value")))
                                  : static_cast<double>(animjson::ReadFloat(*value, where.Member("value")));
    } else if (value) {
        where.Member("value").Fail("only number conditions take a value");
    }
    return condition;
}

}  // namespace

// Reads parameters, clips, states, default state and transitions in that order, each step
// resolving names against what earlier ones added; the order of these members in the JSON text
// does not matter, since they are looked up by name. The controller is returned only after
// Validate passes, so a caller never gets a half-built one.
std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view json, std::string_view source,
                                                              ClipLoader loadClip) {
    const Json doc = animjson::ParseDocument(json, source);
    const Context root{std::string(source), ""};
    animjson::RequireObject(doc, root);
    animjson::RejectUnknownMembers(doc, {"name", "parameters", "clips", "states", "defaultState", "transitions"}, root);

    // Without a "name" the source stands in, so messages from the Add methods then already begin
    // with the file; the catch below accounts for that.
    auto controller = std::make_shared<AnimatorController>(animjson::StringOr(doc, "name", std::string(source), root));
    // Building errors name the controller; rewrap them with the file for the reader.
    try {
        if (const Json* list = animjson::FindMember(doc, "parameters")) {
            const Context at = root.Member("parameters");
            animjson::RequireArray(*list, at);
            for (std::size_t i = 0; i < list->size(); ++i) controller->AddParameter(ReadParameter((*list)[i], at.Index(i)));
        }
        if (const Json* list = animjson::FindMember(doc, "clips")) {
            const Context at = root.Member("clips");
            animjson::RequireArray(*list, at);
            for (std::size_t i = 0; i < list->size(); ++i) {
                const Json& entry = (*list)[i];
                if (entry.is_string()) {
                    const std::string path = entry.get<std::string>();
                    // A missing loader counts like one that returns null, so a clip path then
                    // fails with an error that names it.
                    std::shared_ptr<const AnimationClip> clip = loadClip ? loadClip(path) : nullptr;
                    if (!clip) at.Index(i).Fail("clip \"" + path + "\" could not be loaded");
                    controller->AddClip(std::move(clip));
                } else {
                    controller->AddClip(animjson::ReadClip(entry, at.Index(i)));
                }
            }
        }
        // States are the one required list. An empty one passes here and is rejected by Validate.
        const Context statesAt = root.Member("states");
        const Json& states = animjson::RequireArray(animjson::RequireMember(doc, "states", root), statesAt);
        for (std::size_t i = 0; i < states.size(); ++i) {
            const Context at = statesAt.Index(i);
            const Json& s = animjson::RequireObject(states[i], at);
            animjson::RejectUnknownMembers(s, {"name", "clip", "speed", "loop"}, at);
            AnimatorState state;
            state.Name = animjson::ReadString(animjson::RequireMember(s, "name", at), at.Member("name"));
            if (const Json* clip = animjson::FindMember(s, "clip")) {
                const std::string clipName = animjson::ReadString(*clip, at.Member("clip"));
                // The name looked up is the clip's own, not the path it was loaded from.
                state.Clip = controller->FindClip(clipName);
                if (state.Clip < 0) at.Member("clip").Fail("unknown clip \"" + clipName + "\"");
            }
            state.Speed = animjson::FloatOr(s, "speed", 1.0f, at);
            if (state.Speed < 0.0f) at.Member("speed").Fail("speed must not be negative");
            state.Loop = animjson::BoolOr(s, "loop", false, at);
            controller->AddState(std::move(state));
        }
        // When absent, the controller's initial default index stays and Validate checks it against
        // the state list.
        if (const Json* d = animjson::FindMember(doc, "defaultState")) {
            controller->SetDefaultState(StateIndex(*controller, *d, root.Member("defaultState")));
        }
        if (const Json* list = animjson::FindMember(doc, "transitions")) {
            const Context transAt = root.Member("transitions");
            animjson::RequireArray(*list, transAt);
            for (std::size_t i = 0; i < list->size(); ++i) {
                const Context at = transAt.Index(i);
                const Json& t = animjson::RequireObject((*list)[i], at);
                animjson::RejectUnknownMembers(
                    t, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"}, at);
                AnimatorTransition transition;
                const Json& from = animjson::RequireMember(t, "from", at);
                if (from.is_string() && from.get<std::string>() == "*") {
                    transition.From = kAnyState;
                } else {
                    transition.From = StateIndex(*controller, from, at.Member("from"));
                }
                transition.To = StateIndex(*controller, animjson::RequireMember(t, "to", at), at.Member("to"));
                if (const Json* conditions = animjson::FindMember(t, "conditions")) {
                    const Context condAt = at.Member("conditions");
                    animjson::RequireArray(*conditions, condAt);
                    for (std::size_t k = 0; k < conditions->size(); ++k) {
                        transition.Conditions.push_back(ReadCondition(*controller, (*conditions)[k], condAt.Index(k)));
                    }
                }
                // Presence alone switches the exit time on, so an "exitTime" of 0 differs from
                // leaving it out: the first satisfies the check below, the second needs
                // conditions.
                if (const Json* exit = animjson::FindMember(t, "exitTime")) {
                    transition.HasExitTime = true;
                    transition.ExitTime = animjson::ReadFloat(*exit, at.Member("exitTime"));
                    if (transition.ExitTime < 0.0f) at.Member("exitTime").Fail("exit time must not be negative");
                }
                transition.Duration = animjson::FloatOr(t, "duration", 0.0f, at);
                if (transition.Duration < 0.0f) at.Member("duration").Fail("duration must not be negative");
                // Its mere presence is an error on a transition from a named state, even with the
                // value false.
                const Json* self = animjson::FindMember(t, "canTransitionToSelf");
                if (self && transition.From != kAnyState) {
                    at.Member("canTransitionToSelf").Fail("only any-state transitions take this");
                }
                transition.CanTransitionToSelf = animjson::BoolOr(t, "canTransitionToSelf", false, at);
                // Validate makes the same test, but here the error can point at the entry in the
                // file.
                if (transition.Conditions.empty() && !transition.HasExitTime) {
                    at.Fail("a transition needs conditions or an exit time");
                }
                controller->AddTransition(std::move(transition));
            }
        }
        // Catches what the readers above let through: an empty state list, a default state out of
        // range and a mode that does not fit its parameter.
        controller->Validate();
    } catch (const AnimationFormatError& e) {
        const std::string message = e.what();
        // A message that already starts with the file is rethrown as it is. For source "door.json"
        // and name "Door", "Door: empty state name" becomes "door.json: Door: empty state name",
        // while one beginning with "door.json:" gets no second prefix.
        if (message.rfind(std::string(source) + ":", 0) == 0) throw;
        throw AnimationFormatError(std::string(source) + ": " + message);
    }
    return controller;
}

}  // namespace tako
