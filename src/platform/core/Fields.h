#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

namespace tako {

class SceneObject;

// Authored field lists: one list per type, read by cloning (copy with reference remap), by the scene loader
// (fields by authored name) and by the content checker (names and kinds).

enum class FieldKind {
    Bool,
    Int,
    Float,
    Double,
    String,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Enum,          // stored as int in files; FieldInfo::enumNames may name the values
    ObjectRef,     // Ref<SceneObject>
    ComponentRef,  // Ref<T>, T a component type or an interface
    AssetRef,      // AssetRef<T>
    List,          // std::vector<E>
    Struct,        // a plain struct with its own static Fields(FieldList<S>&)
};

const char* FieldKindName(FieldKind kind);

// Maps an object or component inside a cloned tree to its copy; anything outside the tree maps to itself.
using RefRemap = std::function<EngineObject*(EngineObject*)>;

struct FieldInfo;

// Type-erased operations on one C++ value type. `value` pointers point at a value of exactly that type.
class FieldType {
public:
    virtual ~FieldType() = default;
    FieldType(const FieldType&) = delete;
    FieldType& operator=(const FieldType&) = delete;

    FieldKind Kind() const { return _kind; }
    // Readable name for messages and the checker: "float", "Ref<Node>", "List<Vec3>".
    const std::string& TypeName() const { return _typeName; }

    // dst = src, references remapped (a null remap keeps them).
    virtual void Copy(void* dst, const void* src, const RefRemap& remap) const = 0;

    // Enum: the value as int.
    virtual int GetInt(const void* value) const;
    virtual void SetInt(void* value, int v) const;

    // References. SetRef returns false (and leaves the value) when the target is of the wrong type.
    virtual EngineObject* GetRef(const void* value) const;
    virtual bool SetRef(void* value, EngineObject* target) const;
    // What a reference to `object` means for this field: the object itself for ObjectRef, its first component
    // of the target type for ComponentRef (null when it has none).
    virtual EngineObject* FindTargetOn(SceneObject& object) const;
    // The target's component type when it is a registered component (null for SceneObject and interfaces).
    virtual const TypeInfo* TargetType() const;

    // Asset references. SetAsset returns false when the asset is of the wrong type.
    virtual Asset* GetAsset(const void* value) const;
    virtual bool SetAsset(void* value, Asset* asset) const;

    // Lists.
    virtual const FieldType* Element() const;
    virtual std::size_t Size(const void* value) const;
    virtual void Resize(void* value, std::size_t size) const;
    virtual void* At(void* value, std::size_t index) const;
    virtual const void* At(const void* value, std::size_t index) const;

    // Structs: the struct's own field list (owner pointers are pointers to the struct).
    virtual const std::vector<FieldInfo>* StructFields() const;

protected:
    FieldType(FieldKind kind, std::string typeName) : _kind(kind), _typeName(std::move(typeName)) {}

private:
    FieldKind _kind;
    std::string _typeName;
};

// One authored field. The owner pointer given to modify/read is `static_cast<Component*>(c)` for components
// (see OwnerPointer) and a pointer to the struct for struct fields.
struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::vector<std::string> enumNames;
    // Hands the value to `visit` for reading and writing; a property field writes it back afterwards.
    std::function<void(void* owner, const std::function<void(void* value)>& visit)> modify;
    std::function<void(const void* owner, const std::function<void(const void* value)>& visit)> read;

    FieldKind Kind() const { return type->Kind(); }
    // Index of an enum value name, or -1.
    int EnumValue(std::string_view valueName) const;
};

inline void* OwnerPointer(Component& c) { return static_cast<void*>(&c); }
inline const void* OwnerPointer(const Component& c) { return static_cast<const void*>(&c); }

// Copies every field of `fields` from src to dst (same owner type), remapping references.
void CopyFields(const std::vector<FieldInfo>& fields, void* dst, const void* src, const RefRemap& remap);

template <class V>
const FieldType& FieldTypeOf();

namespace detail {
template <class>
inline constexpr bool AlwaysFalse = false;

std::string DemangledName(const std::type_info& type);
int ComponentCountOf(const SceneObject& object);
EngineObject* ObjectAsEngineObject(SceneObject& object);
Component& ComponentAtOf(const SceneObject& object, int index);

template <class V>
struct ScalarTraits;
#define TAKO_SCALAR_FIELD(CppType, KindValue, Name)                 \
    template <>                                                     \
    struct ScalarTraits<CppType> {                                  \
        static constexpr FieldKind kind = FieldKind::KindValue;     \
        static constexpr const char* name = Name;                   \
    };
TAKO_SCALAR_FIELD(bool, Bool, "bool")
TAKO_SCALAR_FIELD(int, Int, "int")
TAKO_SCALAR_FIELD(float, Float, "float")
TAKO_SCALAR_FIELD(double, Double, "double")
TAKO_SCALAR_FIELD(std::string, String, "string")
TAKO_SCALAR_FIELD(Vec2, Vec2, "Vec2")
TAKO_SCALAR_FIELD(Vec3, Vec3, "Vec3")
TAKO_SCALAR_FIELD(Vec4, Vec4, "Vec4")
TAKO_SCALAR_FIELD(Quat, Quat, "Quat")
TAKO_SCALAR_FIELD(Color, Color, "Color")
#undef TAKO_SCALAR_FIELD

template <class V>
concept ScalarField = requires { ScalarTraits<V>::kind; };

template <class V>
struct RefTraits : std::false_type {};
template <class T>
struct RefTraits<Ref<T>> : std::true_type {
    using Target = T;
};
template <class V>
struct AssetRefTraits : std::false_type {};
template <class T>
struct AssetRefTraits<AssetRef<T>> : std::true_type {
    using Target = T;
};
template <class V>
struct VectorTraits : std::false_type {};
template <class E, class A>
struct VectorTraits<std::vector<E, A>> : std::true_type {
    using Element = E;
};

template <class V>
constexpr bool IsEnumList = false;
template <class E, class A>
constexpr bool IsEnumList<std::vector<E, A>> = std::is_enum_v<E>;

template <class T>
std::string TargetName() {
    if constexpr (requires { T::StaticTypeInfo(); }) {
        return T::StaticTypeInfo().Name();
    } else if constexpr (std::is_same_v<T, SceneObject>) {
        return "SceneObject";
    } else {
        return DemangledName(typeid(T));
    }
}

template <class V>
class ScalarFieldType final : public FieldType {
public:
    ScalarFieldType() : FieldType(ScalarTraits<V>::kind, ScalarTraits<V>::name) {}
    void Copy(void* dst, const void* src, const RefRemap&) const override {
        *static_cast<V*>(dst) = *static_cast<const V*>(src);
    }
};

template <class E>
class EnumFieldType final : public FieldType {
public:
    EnumFieldType() : FieldType(FieldKind::Enum, DemangledName(typeid(E))) {}
    void Copy(void* dst, const void* src, const RefRemap&) const override {
        *static_cast<E*>(dst) = *static_cast<const E*>(src);
    }
    int GetInt(const void* value) const override { return static_cast<int>(*static_cast<const E*>(value)); }
    void SetInt(void* value, int v) const override { *static_cast<E*>(value) = static_cast<E>(v); }
};

template <class T>
class RefFieldType final : public FieldType {
public:
    RefFieldType()
        : FieldType(std::is_same_v<T, SceneObject> ? FieldKind::ObjectRef : FieldKind::ComponentRef,
                    "Ref<" + TargetName<T>() + ">") {}
    void Copy(void* dst, const void* src, const RefRemap& remap) const override {
        T* target = static_cast<const Ref<T>*>(src)->Get();
        if (target == nullptr || !remap) {
            *static_cast<Ref<T>*>(dst) = Ref<T>(target);
            return;
        }
        EngineObject* mapped = remap(const_cast<EngineObject*>(AsEngineObject(target)));
        *static_cast<Ref<T>*>(dst) = Ref<T>(dynamic_cast<T*>(mapped));
    }
    EngineObject* GetRef(const void* value) const override {
        T* target = static_cast<const Ref<T>*>(value)->Get();
        return target == nullptr ? nullptr : const_cast<EngineObject*>(AsEngineObject(target));
    }
    bool SetRef(void* value, EngineObject* target) const override {
        if (target == nullptr) {
            *static_cast<Ref<T>*>(value) = nullptr;
            return true;
        }
        T* typed = dynamic_cast<T*>(target);
        if (typed == nullptr) {
            return false;
        }
        *static_cast<Ref<T>*>(value) = Ref<T>(typed);
        return true;
    }
    EngineObject* FindTargetOn(SceneObject& object) const override {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return ObjectAsEngineObject(object);
        } else {
            const int count = ComponentCountOf(object);
            for (int i = 0; i < count; ++i) {
                Component& c = ComponentAtOf(object, i);
                if (dynamic_cast<T*>(&c) != nullptr) {
                    return &c;
                }
            }
            return nullptr;
        }
    }
    const TypeInfo* TargetType() const override {
        if constexpr (requires { T::StaticTypeInfo(); }) {
            return &T::StaticTypeInfo();
        } else {
            return nullptr;
        }
    }
};

template <class T>
class AssetFieldType final : public FieldType {
public:
    AssetFieldType() : FieldType(FieldKind::AssetRef, "AssetRef<" + DemangledName(typeid(T)) + ">") {}
    void Copy(void* dst, const void* src, const RefRemap&) const override {
        *static_cast<AssetRef<T>*>(dst) = *static_cast<const AssetRef<T>*>(src);
    }
    Asset* GetAsset(const void* value) const override { return static_cast<const AssetRef<T>*>(value)->Get(); }
    bool SetAsset(void* value, Asset* asset) const override {
        if (asset == nullptr) {
            *static_cast<AssetRef<T>*>(value) = nullptr;
            return true;
        }
        T* typed = dynamic_cast<T*>(asset);
        if (typed == nullptr) {
            return false;
        }
        *static_cast<AssetRef<T>*>(value) = AssetRef<T>(typed);
        return true;
    }
};

template <class E>
class ListFieldType final : public FieldType {
public:
    ListFieldType() : FieldType(FieldKind::List, "List<" + FieldTypeOf<E>().TypeName() + ">") {}
    void Copy(void* dst, const void* src, const RefRemap& remap) const override {
        auto& d = *static_cast<std::vector<E>*>(dst);
        const auto& s = *static_cast<const std::vector<E>*>(src);
        d.clear();
        d.resize(s.size());
        const FieldType& element = FieldTypeOf<E>();
        for (std::size_t i = 0; i < s.size(); ++i) {
            element.Copy(&d[i], &s[i], remap);
        }
    }
    const FieldType* Element() const override { return &FieldTypeOf<E>(); }
    std::size_t Size(const void* value) const override { return static_cast<const std::vector<E>*>(value)->size(); }
    void Resize(void* value, std::size_t size) const override { static_cast<std::vector<E>*>(value)->resize(size); }
    void* At(void* value, std::size_t index) const override { return &(*static_cast<std::vector<E>*>(value))[index]; }
    const void* At(const void* value, std::size_t index) const override {
        return &(*static_cast<const std::vector<E>*>(value))[index];
    }
};

template <class S>
class StructFieldType final : public FieldType {
public:
    StructFieldType();
    void Copy(void* dst, const void* src, const RefRemap& remap) const override {
        CopyFields(_fields, dst, src, remap);
    }
    const std::vector<FieldInfo>* StructFields() const override { return &_fields; }

private:
    std::vector<FieldInfo> _fields;
};
}  // namespace detail

// Typed front of a field list; T is a component type or a plain struct.
template <class T>
class FieldList {
public:
    explicit FieldList(std::vector<FieldInfo>& out) : _out(out) {}

    // A data member of T (or of a base of T). The kind follows from the member's type.
    template <class M, class C>
        requires std::is_base_of_v<C, T>
    FieldList& Add(std::string name, M C::*member) {
        FieldInfo info;
        info.name = std::move(name);
        info.type = &FieldTypeOf<M>();
        info.modify = [member](void* owner, const std::function<void(void*)>& visit) {
            visit(&(static_cast<C&>(*Owner(owner)).*member));
        };
        info.read = [member](const void* owner, const std::function<void(const void*)>& visit) {
            visit(&(static_cast<const C&>(*Owner(owner)).*member));
        };
        _out.push_back(std::move(info));
        return *this;
    }

    // An enum member (or a list of enums) with names for its values (value i is names[i]); files may give the
    // name or the number.
    template <class M, class C>
        requires(std::is_base_of_v<C, T> && (std::is_enum_v<M> || detail::IsEnumList<M>))
    FieldList& Enum(std::string name, M C::*member, std::vector<std::string> names) {
        Add(std::move(name), member);
        _out.back().enumNames = std::move(names);
        return *this;
    }

    // A value reached through a getter and a setter (for members that must notice changes).
    template <class Get, class Set>
    FieldList& Property(std::string name, Get get, Set set) {
        using V = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
        FieldInfo info;
        info.name = std::move(name);
        info.type = &FieldTypeOf<V>();
        info.modify = [get, set](void* owner, const std::function<void(void*)>& visit) {
            T& self = *Owner(owner);
            V value = std::invoke(get, static_cast<const T&>(self));
            visit(&value);
            std::invoke(set, self, value);
        };
        info.read = [get](const void* owner, const std::function<void(const void*)>& visit) {
            const V value = std::invoke(get, *Owner(owner));
            visit(&value);
        };
        _out.push_back(std::move(info));
        return *this;
    }

private:
    static T* Owner(void* p) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(static_cast<Component*>(p));
        } else {
            return static_cast<T*>(p);
        }
    }
    static const T* Owner(const void* p) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<const T*>(static_cast<const Component*>(p));
        } else {
            return static_cast<const T*>(p);
        }
    }

    std::vector<FieldInfo>& _out;
};

template <class V>
const FieldType& FieldTypeOf() {
    if constexpr (detail::ScalarField<V>) {
        static const detail::ScalarFieldType<V> type;
        return type;
    } else if constexpr (std::is_enum_v<V>) {
        static const detail::EnumFieldType<V> type;
        return type;
    } else if constexpr (detail::RefTraits<V>::value) {
        static const detail::RefFieldType<typename detail::RefTraits<V>::Target> type;
        return type;
    } else if constexpr (detail::AssetRefTraits<V>::value) {
        static const detail::AssetFieldType<typename detail::AssetRefTraits<V>::Target> type;
        return type;
    } else if constexpr (detail::VectorTraits<V>::value) {
        static const detail::ListFieldType<typename detail::VectorTraits<V>::Element> type;
        return type;
    } else if constexpr (requires(FieldList<V>& f) { V::Fields(f); }) {
        static const detail::StructFieldType<V> type;
        return type;
    } else {
        static_assert(detail::AlwaysFalse<V>, "this member type cannot be an authored field");
    }
}

template <class S>
detail::StructFieldType<S>::StructFieldType() : FieldType(FieldKind::Struct, DemangledName(typeid(S))) {
    FieldList<S> list(_fields);
    S::Fields(list);
}

template <class T, class Base>
const TypeInfo& TypeRegistry::Define(const char* name) {
    static_assert(std::is_base_of_v<Base, T>, "TAKO_COMPONENT: the second argument must be a base of the type");
    TypeInfo::Factory factory = nullptr;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        factory = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
    TypeInfo::FieldCollector collect = [](std::vector<FieldInfo>& out) {
        FieldList<T> list(out);
        T::template TakoOwnFields<T>(list);
    };
    return Add(std::make_unique<TypeInfo>(name, &Base::StaticTypeInfo(), factory, collect,
                                          detail::OverridesFixedStep<T>(), detail::OverridesUpdate<T>(),
                                          detail::OverridesLateUpdate<T>(), &typeid(T),
                                          detail::OverridesRenderImage<T>()));
}

}  // namespace tako
