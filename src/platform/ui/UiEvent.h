#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/Ref.h"

namespace tako {

class SceneObject;

// What an authored binding passes to its method: nothing, a fixed value, or the event's own value.
enum class UiBindingArgument { None, Bool, Int, Float, String, Object, EventValue };

// One authored listener: call Method of the Type component on Target, with the chosen argument.
struct UiBinding {
    Ref<SceneObject> Target;
    std::string Type;
    std::string Method;
    UiBindingArgument Argument = UiBindingArgument::None;
    bool BoolArgument = false;
    int IntArgument = 0;
    float FloatArgument = 0.0f;
    std::string StringArgument;
    // The object argument: the object itself, or its component of ObjectArgumentType when that is set.
    Ref<SceneObject> ObjectArgument;
    std::string ObjectArgumentType;

    static void Fields(FieldList<UiBinding>& f);
};

// The authored part of a UI event: bindings resolved through the method registry. Unresolvable bindings are
// reported once, with a platform warning, and do nothing when invoked.
class UiBindingList {
public:
    const std::vector<UiBinding>& Bindings() const { return _bindings; }
    void SetBindings(std::vector<UiBinding> bindings);
    void AddBinding(UiBinding binding);
    int Count() const { return static_cast<int>(_bindings.size()); }

    // Looks every binding up (again). `context` names the owner in warnings.
    void Resolve(std::string_view context);
    bool IsResolved() const { return _resolvedValid; }
    // Number of bindings that resolved.
    int ResolvedCount() const;
    // Calls the bindings in order; `eventValue` is the event's value (monostate for an event without one).
    void Invoke(const MethodArg& eventValue, std::string_view context);

private:
    struct Resolved {
        Ref<Component> target;
        const MethodInfo* method = nullptr;
        bool fromEvent = false;
        MethodArg argument;
        bool ok = false;
    };

    std::vector<UiBinding> _bindings;
    std::vector<Resolved> _resolved;
    bool _resolvedValid = false;
};

namespace detail {
template <class... Args>
MethodArg UiEventValue(const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return MethodArg{};
    } else {
        static_assert(sizeof...(Args) == 1, "UI events carry at most one value");
        return MethodArg{args...};
    }
}
}  // namespace detail

// A UI event (a click, a new value): authored bindings in authored order, then runtime listeners in Add order.
// Copying an object copies the bindings (their targets remapped) and never the runtime listeners.
template <class... Args>
class UiEvent {
public:
    using Token = typename Event<Args...>::Token;

    // Runtime listeners.
    Token AddListener(std::function<void(Args...)> listener) { return _listeners.AddListener(std::move(listener)); }
    template <class T>
    void AddListener(T* target, void (T::*method)(Args...)) {
        _listeners.Add(target, method);
    }
    template <class T>
    void RemoveListener(T* target, void (T::*method)(Args...)) {
        _listeners.Remove(target, method);
    }
    void RemoveListener(Token token) { _listeners.RemoveListener(token); }
    // Removes the runtime listeners; authored bindings stay.
    void RemoveAllListeners() { _listeners.Clear(); }
    int ListenerCount() const { return _listeners.Count(); }

    UiBindingList& Authored() { return _authored; }
    const UiBindingList& Authored() const { return _authored; }
    void Resolve(std::string_view context) { _authored.Resolve(context); }

    void Invoke(Args... args, std::string_view context = "UI event") {
        _authored.Invoke(detail::UiEventValue<Args...>(args...), context);
        _listeners.Invoke(args...);
    }

    static void Fields(FieldList<UiEvent>& f) {
        f.Property(
            "Bindings", [](const UiEvent& e) { return e._authored.Bindings(); },
            [](UiEvent& e, const std::vector<UiBinding>& b) { e._authored.SetBindings(b); });
    }

private:
    UiBindingList _authored;
    Event<Args...> _listeners;
};

}  // namespace tako
