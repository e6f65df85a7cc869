/*
 * Turns a member function pointer into a type-erased callable that takes a Component and a variant
 * argument. Register works out the parameter type at compile time through MethodTraits and KindOf,
 * then stores a lambda that converts the argument with Convert before calling. Invoke later finds
 * that lambda by the target's runtime type and passes the argument on. A failed conversion
 * therefore surfaces as false from Invoke, with the method left uncalled.
 */
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace tako {

enum class MethodArgKind { None, Bool, Int, Float, String, Object };
const char* MethodArgKindName(MethodArgKind kind);

// The argument of a call by name; monostate for none.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, EngineObject*>;

struct MethodInfo {
    std::string typeName;
    std::string name;
    // Describes the expected parameter; Invoke does not consult it, since the stored callable
    // checks the argument itself.
    MethodArgKind arg = MethodArgKind::None;
    // Calls the method on `target` (a component of the registering type); false when the argument is of the
    // wrong kind (nothing is called).
    std::function<bool(Component& target, const MethodArg& arg)> invoke;
};

// Component methods callable by name (animation events, authored UI bindings). Register each once, inside the
// module's Register<Module>Types(): REGISTER_METHOD(ObstacleMesh, OnCompleteMove).
class MethodRegistry {
public:
    // The callables cast the target to T without a check. That holds because Invoke finds an entry
    // only under the name of the target's own type or one of its bases, so type names must be
    // unique.
    template <class T, class M>
    static void Register(std::string_view methodName, M method) {
        using Traits = MethodTraits<M>;
        static_assert(Traits::Arity <= 1, "registered methods take no argument or one");
        MethodInfo info;
        info.typeName = T::StaticTypeInfo().Name();
        info.name = std::string(methodName);
        if constexpr (Traits::Arity == 0) {
            info.arg = MethodArgKind::None;
            // The argument is ignored here, so a method without parameters is called even when one
            // is supplied.
            info.invoke = [method](Component& target, const MethodArg&) {
                std::invoke(method, static_cast<T&>(target));
                return true;
            };
        } else {
            using P = std::remove_cvref_t<std::tuple_element_t<0, typename Traits::Args>>;
            info.arg = KindOf<P>();
            info.invoke = [method](Component& target, const MethodArg& arg) {
                // References and const are stripped from P, so a `const std::string&` parameter
                // binds to this local copy, which lives until the call returns.
                P value{};
                if (!Convert<P>(arg, value)) {
                    return false;
                }
                std::invoke(method, static_cast<T&>(target), value);
                return true;
            };
        }
        Add(std::move(info));
    }

    // The method registered for the type or its nearest base that has one of that name.
    static const MethodInfo* Find(const TypeInfo& type, std::string_view methodName);
    // Matches the exact type name only; base types are not searched.
    static const MethodInfo* Find(std::string_view typeName, std::string_view methodName);
    static std::vector<const MethodInfo*> All();
    // Calls the method on `target` when its type (or a base) registered it. False when not found or the
    // argument does not fit. An exception from the method is reported and gives false.
    static bool Invoke(Component& target, std::string_view methodName, const MethodArg& arg = {});
    static void Clear();

private:
    // Left undefined for anything but a member function pointer, so registering a static method
    // fails to compile.
    template <class M>
    struct MethodTraits;
    // C is not used, so a method inherited from a base can be registered under the derived type T.
    template <class C, class R, class... A>
    struct MethodTraits<R (C::*)(A...)> {
        using Args = std::tuple<A...>;
        static constexpr std::size_t Arity = sizeof...(A);
    };
    // The const and noexcept forms are distinct types to the compiler; each inherits Args and
    // Arity from the plain form.
    template <class C, class R, class... A>
    struct MethodTraits<R (C::*)(A...) const> : MethodTraits<R (C::*)(A...)> {};
    template <class C, class R, class... A>
    struct MethodTraits<R (C::*)(A...) noexcept> : MethodTraits<R (C::*)(A...)> {};
    template <class C, class R, class... A>
    struct MethodTraits<R (C::*)(A...) const noexcept> : MethodTraits<R (C::*)(A...)> {};

    static void Add(MethodInfo info);

    template <class P>
    static constexpr MethodArgKind KindOf() {
        // Enums share the Int kind and double shares Float, because the variant carries only int
        // and float.
        if constexpr (std::is_same_v<P, bool>) {
            return MethodArgKind::Bool;
        } else if constexpr (std::is_same_v<P, int> || std::is_enum_v<P>) {
            return MethodArgKind::Int;
        } else if constexpr (std::is_same_v<P, float> || std::is_same_v<P, double>) {
            return MethodArgKind::Float;
        } else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
            return MethodArgKind::String;
        } else {
            static_assert(std::is_pointer_v<P>, "argument must be bool, int, float, string or an object pointer");
            return MethodArgKind::Object;
        }
    }

    // Returns false when the variant holds an alternative that P does not accept. Apart from int
    // to floating point, kinds are not mixed: an int 1 does not satisfy a bool parameter, nor a
    // float 3.0 an int one.
    template <class P>
    static bool Convert(const MethodArg& arg, P& out) {
        constexpr MethodArgKind kind = KindOf<P>();
        if constexpr (kind == MethodArgKind::Bool) {
            if (const bool* v = std::get_if<bool>(&arg)) {
                out = *v;
                return true;
            }
        } else if constexpr (kind == MethodArgKind::Int) {
            if (const int* v = std::get_if<int>(&arg)) {
                out = static_cast<P>(*v);
                return true;
            }
        } else if constexpr (kind == MethodArgKind::Float) {
            if (const float* v = std::get_if<float>(&arg)) {
                out = static_cast<P>(*v);
                return true;
            }
            // A whole number such as 3 arrives as int, and is accepted here as 3.0.
            if (const int* v = std::get_if<int>(&arg)) {
                out = static_cast<P>(*v);
                return true;
            }
        } else if constexpr (kind == MethodArgKind::String) {
            if (const std::string* v = std::get_if<std::string>(&arg)) {
                // When P is a string_view it refers to the string inside arg, so the method must
                // not keep it after the call.
                out = P(*v);
                return true;
            }
        } else {
            // A call without an argument reaches an object parameter as null; the other kinds
            // reject it.
            if (std::holds_alternative<std::monostate>(arg)) {
                out = nullptr;
                return true;
            }
            if (EngineObject* const* v = std::get_if<EngineObject*>(&arg)) {
                // Null is handled before the cast because afterwards a null result means the
                // object has the wrong type, which must return false.
                if (*v == nullptr) {
                    out = nullptr;
                    return true;
                }
                out = dynamic_cast<P>(*v);
                return out != nullptr;
            }
        }
        return false;
    }
};

}  // namespace tako

// The method name is both turned into the lookup string and used to take the address, so the two
// cannot drift apart. An overloaded method is ambiguous here and does not compile.
#define REGISTER_METHOD(Type, Method) ::tako::MethodRegistry::Register<Type>(#Method, &Type::Method)
