/*
 * Supplies the shared parts of field reflection: kind names, neutral defaults for the field type
 * operations, enum lookup and copying between two instances. A field type overrides the operations
 * that suit its kind, so generic code can call the others on it and get zero, null or false back.
 */
#include "platform/core/Fields.h"

#include "platform/core/SceneObject.h"

namespace tako {

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::Double: return "double";
        case FieldKind::String: return "string";
        case FieldKind::Vec2: return "Vec2";
        case FieldKind::Vec3: return "Vec3";
        case FieldKind::Vec4: return "Vec4";
        case FieldKind::Quat: return "Quat";
        case FieldKind::Color: return "Color";
        case FieldKind::Enum: return "enum";
        case FieldKind::ObjectRef: return "object reference";
        case FieldKind::ComponentRef: return "component reference";
        case FieldKind::AssetRef: return "asset reference";
        case FieldKind::List: return "list";
        case FieldKind::Struct: return "struct";
    }
    // Reached only by a value outside the listed kinds, such as one made by a cast.
    return "?";
}

int FieldType::GetInt(const void*) const { return 0; }
void FieldType::SetInt(void*, int) const {}
EngineObject* FieldType::GetRef(const void*) const { return nullptr; }
bool FieldType::SetRef(void*, EngineObject*) const { return false; }
EngineObject* FieldType::FindTargetOn(SceneObject&) const { return nullptr; }
const TypeInfo* FieldType::TargetType() const { return nullptr; }
Asset* FieldType::GetAsset(const void*) const { return nullptr; }
bool FieldType::SetAsset(void*, Asset*) const { return false; }
const FieldType* FieldType::Element() const { return nullptr; }
std::size_t FieldType::Size(const void*) const { return 0; }
void FieldType::Resize(void*, std::size_t) const {}
void* FieldType::At(void*, std::size_t) const { return nullptr; }
const void* FieldType::At(const void*, std::size_t) const { return nullptr; }
const std::vector<FieldInfo>* FieldType::StructFields() const { return nullptr; }

// The position in enumNames is the value, so the names must stand in value order from 0. With
// "Left", "Right", asking for "Right" gives 1. The match is exact, and an unknown name gives -1,
// which callers must check before storing it.
int FieldInfo::EnumValue(std::string_view valueName) const {
    for (std::size_t i = 0; i < enumNames.size(); ++i) {
        if (enumNames[i] == valueName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Both pointers must be instances of the type that the field list describes. The list's order is
// the copy order, and the remap goes to each field's Copy so that references can be redirected.
void CopyFields(const std::vector<FieldInfo>& fields, void* dst, const void* src, const RefRemap& remap) {
    for (const FieldInfo& field : fields) {
        // The write is nested inside the read because each accessor hands out its value's address
        // only through a callback, and Copy needs both at once.
        field.read(src, [&](const void* from) {
            field.modify(dst, [&](void* to) { field.type->Copy(to, from, remap); });
        });
    }
}

namespace detail {
// These helpers use the full SceneObject definition included here, so code that sees only its
// forward declaration can still list components or convert to the base class.
int ComponentCountOf(const SceneObject& object) { return object.ComponentCount(); }
Component& ComponentAtOf(const SceneObject& object, int index) { return object.ComponentAt(index); }
EngineObject* ObjectAsEngineObject(SceneObject& object) { return &object; }
}  // namespace detail

}  // namespace tako
