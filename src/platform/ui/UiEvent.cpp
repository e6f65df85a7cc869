/*
 * Connects authored bindings to registered methods and calls them when an event fires. Resolve
 * turns each binding into a target component, a method and an argument, and Invoke runs the ones
 * that succeeded. Changing the list discards these results, and the next Invoke resolves again if
 * nobody has done so before. Toggles and scrollbars resolve in Created, so problems are logged
 * then rather than at the first event.
 */
#include "platform/ui/UiEvent.h"

#include "platform/core/Exceptions.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"

namespace tako {

void UiBinding::Fields(FieldList<UiBinding>& f) {
    f.Add("Target", &UiBinding::Target);
    f.Add("Type", &UiBinding::Type);
    f.Add("Method", &UiBinding::Method);
    f.Enum("Argument", &UiBinding::Argument, {"None", "Bool", "Int", "Float", "String", "Object", "EventValue"});
    f.Add("BoolArgument", &UiBinding::BoolArgument);
    f.Add("IntArgument", &UiBinding::IntArgument);
    f.Add("FloatArgument", &UiBinding::FloatArgument);
    f.Add("StringArgument", &UiBinding::StringArgument);
    f.Add("ObjectArgument", &UiBinding::ObjectArgument);
    f.Add("ObjectArgumentType", &UiBinding::ObjectArgumentType);
}

void UiBindingList::SetBindings(std::vector<UiBinding> bindings) {
    _bindings = std::move(bindings);
    // Resolved entries match bindings by index, so results for the old list cannot be kept.
    _resolved.clear();
    _resolvedValid = false;
}

void UiBindingList::AddBinding(UiBinding binding) {
    _bindings.push_back(std::move(binding));
    _resolved.clear();
    _resolvedValid = false;
}

namespace {
// Returns the first live match in component order; with several components of the type, later ones
// are not reached.
Component* FindComponentOfType(SceneObject& object, const TypeInfo& type) {
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (c.IsAlive() && c.GetTypeInfo().IsA(type)) {
            return &c;
        }
    }
    return nullptr;
}

bool ArgumentFits(MethodArgKind wanted, const MethodArg& value) {
    switch (wanted) {
        case MethodArgKind::None:
            return std::holds_alternative<std::monostate>(value);
        case MethodArgKind::Bool:
            return std::holds_alternative<bool>(value);
        case MethodArgKind::Int:
            return std::holds_alternative<int>(value);
        case MethodArgKind::Float:
            // An int is accepted where the method takes a float, but not the other way round.
            return std::holds_alternative<float>(value) || std::holds_alternative<int>(value);
        case MethodArgKind::String:
            return std::holds_alternative<std::string>(value);
        case MethodArgKind::Object:
            // A binding without an argument also fits a method that takes an object.
            return std::holds_alternative<EngineObject*>(value) || std::holds_alternative<std::monostate>(value);
    }
    return false;
}
}  // namespace

void UiBindingList::Resolve(std::string_view context) {
    _resolved.clear();
    // One entry per binding, each starting with ok false. Every continue below leaves its entry
    // that way, so a failed binding keeps its place and does not stop the rest.
    _resolved.resize(_bindings.size());
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        const UiBinding& b = _bindings[i];
        Resolved& r = _resolved[i];
        // Gives a prefix such as: Toggle on "Sound", binding 1 (Lamp.SetLit).
        const std::string where = std::string(context) + ", binding " + std::to_string(i) + " (" + b.Type + "." +
                                  b.Method + ")";
        SceneObject* target = b.Target.Get();
        if (target == nullptr) {
            Log::PlatformWarning(where + ": the target object is missing; the binding does nothing");
            continue;
        }
        const TypeInfo* type = TypeRegistry::Find(b.Type);
        if (type == nullptr) {
            Log::PlatformWarning(where + ": no component type \"" + b.Type + "\"; the binding does nothing");
            continue;
        }
        // The method is looked up on the type named in the binding, while the component found
        // afterwards only has to pass IsA for that type.
        const MethodInfo* method = MethodRegistry::Find(*type, b.Method);
        if (method == nullptr) {
            Log::PlatformWarning(where + ": the method is not registered; the binding does nothing");
            continue;
        }
        Component* component = FindComponentOfType(*target, *type);
        if (component == nullptr) {
            Log::PlatformWarning(where + ": \"" + target->Name() + "\" has no " + b.Type +
                                 "; the binding does nothing");
            continue;
        }
        MethodArg argument;
        switch (b.Argument) {
            case UiBindingArgument::None:
            // Both leave the argument empty; for EventValue, Invoke supplies the value later.
            case UiBindingArgument::EventValue:
                break;
            case UiBindingArgument::Bool:
                argument = b.BoolArgument;
                break;
            case UiBindingArgument::Int:
                argument = b.IntArgument;
                break;
            case UiBindingArgument::Float:
                argument = b.FloatArgument;
                break;
            case UiBindingArgument::String:
                argument = b.StringArgument;
                break;
            case UiBindingArgument::Object: {
                EngineObject* object = b.ObjectArgument.Get();
                // With a type name set, the method gets that component instead of the scene
                // object. A missing object skips this lookup and is passed on as null, without a
                // warning.
                if (object != nullptr && !b.ObjectArgumentType.empty()) {
                    const TypeInfo* argType = TypeRegistry::Find(b.ObjectArgumentType);
                    // An unknown type name ends in the same warning as a missing component.
                    object = argType != nullptr ? FindComponentOfType(*b.ObjectArgument.Get(), *argType) : nullptr;
                    if (object == nullptr) {
                        Log::PlatformWarning(where + ": the object argument has no " + b.ObjectArgumentType +
                                             "; the binding does nothing");
                        // Inside the switch this continues the loop over the bindings, so the
                        // entry stays off.
                        continue;
                    }
                }
                argument = object;
                break;
            }
        }
        // An event value is not known yet, so its type cannot be checked here.
        if (b.Argument != UiBindingArgument::EventValue && !ArgumentFits(method->arg, argument)) {
            Log::PlatformWarning(where + ": the method takes " + MethodArgKindName(method->arg) +
                                 ", the binding gives another argument; the binding does nothing");
            continue;
        }
        r.target = component;
        r.method = method;
        r.fromEvent = b.Argument == UiBindingArgument::EventValue;
        r.argument = std::move(argument);
        // Set last, once the target, method and argument are all in place; Invoke relies on this
        // flag before using the method pointer.
        r.ok = true;
    }
    // Set even when some bindings failed, so their warnings are not repeated at every Invoke, only
    // after the list changes or Resolve is called again.
    _resolvedValid = true;
}

// Gives 0 after the list changes until it is resolved again, since the old results are cleared.
int UiBindingList::ResolvedCount() const {
    int count = 0;
    for (const Resolved& r : _resolved) {
        count += r.ok ? 1 : 0;
    }
    return count;
}

void UiBindingList::Invoke(const MethodArg& eventValue, std::string_view context) {
    // Covers events that were never resolved and lists changed since; context is used only for the
    // warnings.
    if (!_resolvedValid) {
        Resolve(context);
    }
    // A binding's method may change the list (SetBindings); walk a copy.
    const std::vector<Resolved> calls = _resolved;
    for (const Resolved& r : calls) {
        if (!r.ok) {
            continue;
        }
        Component* target = r.target.Get();
        // The target may have gone since Resolve, so it is looked up at every call and skipped
        // silently when missing.
        if (target == nullptr) {
            continue;
        }
        // Fixed arguments are those captured by Resolve; only EventValue bindings see the value of
        // this call.
        const MethodArg& argument = r.fromEvent ? eventValue : r.argument;
        bool called = false;
        CallGuarded(r.method->typeName + "." + r.method->name, [&] { called = r.method->invoke(*target, argument); });
        (void)called;
    }
}

}  // namespace tako
