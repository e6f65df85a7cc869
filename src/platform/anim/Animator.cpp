/*
 * Advances one animator per frame and turns the result into a written pose and method calls on the
 * owner's components. Tick steps the state machine, which fills the list of crossed events, then
 * applies the current clip's pose, and only then fires the events, so receivers see the object
 * already posed. Creation enlists the animator with the animator phase that drives Tick. Going
 * inactive sets a flag that the next enabling turns into a restart.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationAssets.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"

namespace tako {

namespace {

MethodArg ToMethodArg(const AnimationEventArgument& argument) {
    if (const int* i = std::get_if<int>(&argument)) return *i;
    if (const float* f = std::get_if<float>(&argument)) return *f;
    if (const std::string* s = std::get_if<std::string>(&argument)) return *s;
    return std::monostate{};
}

// Whether an event's argument can be handed to a method taking `kind`.
bool Fits(MethodArgKind kind, const AnimationEventArgument& argument) {
    // An int argument such as 2 also fits a Float method, but 2.0 does not fit an Int one. A
    // method without a parameter accepts an event whatever it carries, while Object accepts only
    // an event carrying nothing.
    switch (kind) {
        case MethodArgKind::None: return true;
        case MethodArgKind::Int: return std::holds_alternative<int>(argument);
        case MethodArgKind::Float: return std::holds_alternative<float>(argument) || std::holds_alternative<int>(argument);
        case MethodArgKind::String: return std::holds_alternative<std::string>(argument);
        case MethodArgKind::Object: return std::holds_alternative<std::monostate>(argument);
        case MethodArgKind::Bool: return false;
    }
    return false;
}

}  // namespace

Animator::Animator() {
    // Logs directly rather than through Warn, because the machine already limits its warnings to
    // one per name.
    _machine.SetWarningSink([this](const std::string& text) { Log::PlatformWarning(Label() + ": " + text); });
}

Animator::~Animator() {
    if (_registered && AnimatorSystem::Exists()) AnimatorSystem::Instance().Remove(*this);
}

void Animator::Fields(FieldList<Animator>& f) {
    f.Property("Controller", &Animator::ControllerPath, &Animator::SetControllerPath);
}

void Animator::SetControllerPath(std::string path) {
    _controllerPath = std::move(path);
    SetController(_controllerPath.empty() ? nullptr : AnimationAssets::LoadController(_controllerPath));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _machine.SetController(std::move(controller));
    // The pose recognises its bound clip by raw pointer, so targets resolved for the old
    // controller must be dropped here.
    _pose.Reset();
}

void Animator::Created() {
    if (!_registered) {
        AnimatorSystem::Instance().Add(*this);
        _registered = true;
    }
}

void Animator::Enabled() {
    if (_restartOnActivation) {
        _restartOnActivation = false;
        _machine.Restart();
    }
}

void Animator::Disabled() {
    // Disabling just the component on an active object leaves the flag clear, so playback later
    // resumes where it stood.
    if (!Owner().ActiveInHierarchy()) _restartOnActivation = true;
}

std::string Animator::Label() const { return "Animator on \"" + Name() + "\""; }

void Animator::Warn(const std::string& key, const std::string& text) {
    if (!_warned.insert(key).second) return;
    Log::PlatformWarning(text);
}

void Animator::Tick(float delta) {
    _fired.clear();
    _machine.Step(delta * _speed, _fired);
    // Keeps the clips (and so the fired events) alive even if a receiver swaps the controller.
    const std::shared_ptr<const AnimatorController> keep = _machine.Controller();
    if (const AnimationClip* clip = _machine.CurrentClip()) {
        // Missing targets are searched for once per state entry instead of on every update.
        if (_machine.EnterCount() != _poseEnterCount) {
            _poseEnterCount = _machine.EnterCount();
            _pose.RetryMissing();
        }
        _pose.Apply(*clip, _machine.ClipTime(), Owner(),
                    [this](const std::string& key, const std::string& text) { Warn(key, Label() + ": " + text); });
    }
    if (_fired.empty()) return;
    std::vector<const AnimationEvent*> fired;
    // Walks a local list, since a receiver that ticks this animator again would clear the member
    // during the loop.
    fired.swap(_fired);
    for (const AnimationEvent* event : fired) {
        if (!IsAlive() || IsDestroyed() || !IsActiveAndEnabled()) break;
        Fire(*event);
    }
    fired.clear();
    _fired.swap(fired);  // keeps the capacity for the next update
}

void Animator::Fire(const AnimationEvent& event) {
    SceneObject& object = Owner();
    const MethodArg argument = ToMethodArg(event.Argument);
    bool received = false;
    const int count = object.ComponentCount();
    // Components added by a receiver do not get this event; the second bound ends the loop if
    // removals shrink the list.
    for (int i = 0; i < count && i < object.ComponentCount(); ++i) {
        Component& target = object.ComponentAt(i);
        if (!target.IsAlive() || target.IsDestroyed()) continue;
        const MethodInfo* method = MethodRegistry::Find(target.GetTypeInfo(), event.Method);
        if (method == nullptr) continue;
        // Set before the argument check, so a mismatch is not also reported as a missing receiver.
        received = true;
        if (!Fits(method->arg, event.Argument)) {
            Warn("argument:" + event.Method,
                 Label() + ": animation event \"" + event.Method + "\" carries an argument that " +
                     method->typeName + "." + event.Method + " does not take");
            continue;
        }
        MethodRegistry::Invoke(target, event.Method, argument);
    }
    if (!received) {
        Warn("receiver:" + event.Method,
             Label() + ": animation event \"" + event.Method + "\" has no receiver on \"" + object.Name() + "\"");
    }
}

}  // namespace tako
