/*
 * Adds three rules to the content checker and registers the component types that scenes are loaded
 * with. The animator and video rules return early when the component is not theirs, while the
 * binding rule looks through the values of whatever component it gets. A fault becomes a line in
 * the shared ContentReport and checking goes on, so one run can list many. Names are resolved
 * through TypeRegistry and MethodRegistry, so types have to be registered before a check runs or
 * they count as unknown.
 */
#include "PlatformChecks.h"

#include <string>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationAssets.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioTypes.h"
#include "platform/content/ContentChecker.h"
#include "platform/content/ContentTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Fields.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiTypes.h"
#include "platform/video/MediaInput.h"
#include "platform/video/VideoError.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/VideoTypes.h"

namespace tako {

namespace {

// Callers put the scene file in front of this and the detail behind it, so a message leads from
// file to object to component.
std::string Where(Component& c) {
    return "object \"" + ContentChecker::PathOf(c.Owner()) + "\", " + c.GetTypeInfo().Name();
}

// One component with the method is enough. Only the object itself is searched, not its parents or
// children, and an object without components gives false.
bool HasReceiver(const SceneObject& object, const std::string& method) {
    for (int i = 0; i < object.ComponentCount(); ++i) {
        if (MethodRegistry::Find(object.ComponentAt(i).GetTypeInfo(), method) != nullptr) return true;
    }
    return false;
}

// An animator with an empty controller path is accepted. A controller that does not load gives one
// issue and ends the rule, since there are no clips to look into.
void CheckAnimator(const CheckedScene& scene, Component& component, ContentReport& report) {
    auto* animator = dynamic_cast<Animator*>(&component);
    if (animator == nullptr) return;
    const std::string path = animator->ControllerPath();
    if (path.empty()) return;
    const auto controller = AnimationAssets::LoadController(path);
    if (!controller) {
        report.Add(scene.Name, scene.File + ": " + Where(component) + ": animator controller \"" + path + "\" does not load");
        return;
    }
    for (const auto& clip : controller->Clips()) {
        for (const AnimationEvent& event : clip->Events()) {
            // Reported per event, so a clip that names the same missing method twice gives two
            // issues.
            if (!HasReceiver(animator->Owner(), event.Method)) {
                report.Add(scene.Name, scene.File + ": " + Where(component) + ": event \"" + event.Method + "\" of clip \"" +
                                           clip->Name() + "\" (" + path + ") has no receiver in the method registry");
            }
        }
    }
}

// Kinds must match exactly, with no conversion: Int given to a method that takes Float is refused.
// EventValue is looser and fits a method of any kind except None, because the kind of the value is
// not known here.
bool ArgumentFits(UiBindingArgument given, MethodArgKind taken) {
    switch (given) {
        case UiBindingArgument::None: return taken == MethodArgKind::None;
        case UiBindingArgument::Bool: return taken == MethodArgKind::Bool;
        case UiBindingArgument::Int: return taken == MethodArgKind::Int;
        case UiBindingArgument::Float: return taken == MethodArgKind::Float;
        case UiBindingArgument::String: return taken == MethodArgKind::String;
        case UiBindingArgument::Object: return taken == MethodArgKind::Object;
        case UiBindingArgument::EventValue: return taken != MethodArgKind::None;
    }
    return false;
}

// The tests run from target to type to component to method to argument, each relying on the one
// before, so a binding yields at most one issue.
void CheckBindings(const CheckedScene& scene, Component& component, ContentReport& report) {
    const FieldType& bindingType = FieldTypeOf<UiBinding>();
    ContentChecker::VisitValues(component, [&](const FieldType& type, const void* value, const std::string& field) {
        // Types are compared by address. This test must stay ahead of the static_cast below, which
        // is valid only for a value that really is a UiBinding.
        if (&type != &bindingType) return;
        const auto& binding = *static_cast<const UiBinding*>(value);
        const std::string at = scene.File + ": " + Where(component) + ", " + field + ": ";
        SceneObject* target = binding.Target.Get();
        if (target == nullptr) {
            report.Add(scene.Name, at + "the binding has no target");
            return;
        }
        const TypeInfo* targetType = TypeRegistry::Find(binding.Type);
        if (targetType == nullptr) {
            report.Add(scene.Name, at + "unknown component type \"" + binding.Type + "\"");
            return;
        }
        bool onTarget = false;
        for (int i = 0; i < target->ComponentCount(); ++i) {
            onTarget = onTarget || target->ComponentAt(i).GetTypeInfo().IsA(*targetType);
        }
        if (!onTarget) {
            report.Add(scene.Name, at + "\"" + ContentChecker::PathOf(*target) + "\" has no " + binding.Type);
            return;
        }
        // Looked up on the type the binding names, not on the type of the component found on the
        // target.
        const MethodInfo* method = MethodRegistry::Find(*targetType, binding.Method);
        if (method == nullptr) {
            report.Add(scene.Name, at + binding.Type + "." + binding.Method + " is not in the method registry");
        } else if (!ArgumentFits(binding.Argument, method->arg)) {
            report.Add(scene.Name, at + binding.Type + "." + binding.Method + " takes " + MethodArgKindName(method->arg) +
                                       ", the binding passes something else");
        }
    });
}

void CheckVideoClip(const CheckedScene& scene, Component& component, ContentReport& report) {
    auto* player = dynamic_cast<VideoPlayer*>(&component);
    if (player == nullptr || player->Clip().empty()) return;
    try {
        // Opening the clip is the whole test and the result is dropped. Only a VideoError becomes
        // an issue; another exception would leave the rule.
        MediaInput::OpenContent(player->Clip());
    } catch (const VideoError& e) {
        report.Add(scene.Name, scene.File + ": " + Where(component) + ": clip \"" + player->Clip() + "\": " + e.what());
    }
}

}  // namespace

void RegisterPlatformTypesForChecks() {
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterAnimTypes();
    RegisterUiTypes();
    RegisterAudioTypes();
    RegisterVideoTypes();
    RegisterContentTypes();
}

// The rules are local to this file and reached only through these pointers, so a new one needs the
// same signature and a line here.
void AddPlatformChecks() {
    ContentChecker::AddComponentRule("animator controllers and events", &CheckAnimator);
    ContentChecker::AddComponentRule("UI bindings", &CheckBindings);
    ContentChecker::AddComponentRule("video clips", &CheckVideoClip);
}

}  // namespace tako
