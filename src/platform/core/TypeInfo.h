#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace tako {

class Component;
class PassImage;
struct FieldInfo;
template <class T>
class FieldList;

// Run-time description of a component type: its registered name (the game's class name), its base, a factory,
// its authored fields (base fields first) and which frame hooks it overrides.
class TypeInfo {
public:
    using Factory = std::unique_ptr<Component> (*)();
    using FieldCollector = void (*)(std::vector<FieldInfo>& out);

    TypeInfo(std::string name, const TypeInfo* base, Factory factory, FieldCollector ownFields, bool fixedStep,
             bool update, bool lateUpdate, const std::type_info* cppType = nullptr, bool renderImage = false);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;
    ~TypeInfo();

    const std::string& Name() const { return _name; }
    const TypeInfo* Base() const { return _base; }
    // This type or one of its bases is `other`.
    bool IsA(const TypeInfo& other) const;
    bool CanCreate() const { return _factory != nullptr; }
    // A fresh, unattached instance; null for abstract types.
    std::unique_ptr<Component> Create() const;
    // Every authored field of the type: the bases' fields first, then its own, each in declaration order.
    const std::vector<FieldInfo>& Fields() const;
    // The field of that authored name, or null.
    const FieldInfo* FindField(std::string_view name) const;

    bool OverridesFixedStep() const { return _fixedStep; }
    bool OverridesUpdate() const { return _update; }
    bool OverridesLateUpdate() const { return _lateUpdate; }
    // Has a post pass of its own (a camera's object runs only those).
    bool OverridesRenderImage() const { return _renderImage; }
    // The C++ class registered under this name (null for the root type).
    const std::type_info* CppType() const { return _cppType; }

private:
    std::string _name;
    const TypeInfo* _base;
    Factory _factory;
    FieldCollector _ownFields;
    bool _fixedStep;
    bool _update;
    bool _lateUpdate;
    bool _renderImage;
    const std::type_info* _cppType;
    mutable std::unique_ptr<std::vector<FieldInfo>> _fields;
};

// Every component type by name. A type joins when its StaticTypeInfo() is first asked for; modules make sure of
// that for types the scene files name with an explicit Register<Module>Types() function (RegisterCoreTypes() for
// this module), so that nothing depends on static initialisers surviving in a static library.
class TypeRegistry {
public:
    template <class T>
    static const TypeInfo& Register() {
        return T::StaticTypeInfo();
    }
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();

    // Used by TAKO_COMPONENT; registers the type on first use.
    template <class T, class Base>
    static const TypeInfo& Define(const char* name);

private:
    friend struct TypeRegistryAccess;
    static const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
};

// For the core's own root type.
struct TypeRegistryAccess {
    static const TypeInfo& Add(std::unique_ptr<TypeInfo> info) { return TypeRegistry::Add(std::move(info)); }
};

namespace detail {
template <class T>
constexpr bool OverridesFixedStep() {
    if constexpr (requires { { &T::FixedStep } -> std::same_as<void (Component::*)()>; }) {
        return false;
    } else {
        return true;
    }
}
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { { &T::Update } -> std::same_as<void (Component::*)()>; }) {
        return false;
    } else {
        return true;
    }
}
template <class T>
constexpr bool OverridesLateUpdate() {
    if constexpr (requires { { &T::LateUpdate } -> std::same_as<void (Component::*)()>; }) {
        return false;
    } else {
        return true;
    }
}
template <class T>
constexpr bool OverridesRenderImage() {
    if constexpr (requires { { &T::RenderImage } -> std::same_as<void (Component::*)(PassImage&, PassImage&)>; }) {
        return false;
    } else {
        return true;
    }
}
}  // namespace detail

}  // namespace tako

// In the body of every component class: TAKO_COMPONENT(Mover, Component). Registers the type under its class
// name, with its base for execution order and field inheritance. Authored fields are listed in an optional
// public `static void Fields(FieldList<Mover>& f)`.
#define TAKO_COMPONENT(Type, BaseType)                                                                 \
public:                                                                                                \
    using TakoBase = BaseType;                                                                         \
    static const ::tako::TypeInfo& StaticTypeInfo() {                                                  \
        static const ::tako::TypeInfo& info =                                                          \
            ::tako::TypeRegistry::Define<Type, BaseType>(#Type);                                       \
        return info;                                                                                   \
    }                                                                                                  \
    const ::tako::TypeInfo& GetTypeInfo() const override { return StaticTypeInfo(); }                  \
    template <class TakoSelf>                                                                          \
    static void TakoOwnFields(::tako::FieldList<TakoSelf>& f) {                                        \
        if constexpr (requires { static_cast<void (*)(::tako::FieldList<TakoSelf>&)>(&TakoSelf::Fields); }) { \
            TakoSelf::Fields(f);                                                                       \
        } else {                                                                                       \
            (void)f;                                                                                   \
        }                                                                                              \
    }                                                                                                  \
                                                                                                       \
private:
