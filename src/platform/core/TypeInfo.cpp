/*
 * Holds the run-time descriptions of component types and the registry that finds them by name.
 * Registering hands a description over to the registry, which owns it from then on and gives out
 * plain references and pointers. A type's field list is put together on first request from its
 * base's list and its own collector, then kept for later lookups.
 */
#include "platform/core/TypeInfo.h"

#include <map>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/io/Log.h"

namespace tako {

namespace {
// The map owns the descriptions and the vector only points at them, in order of registration. The
// transparent comparator lets a string_view be looked up without building a string.
struct Registry {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::vector<const TypeInfo*> inOrder;
};
Registry& TheRegistry() {
    // Built on first use, so a type may register during static initialisation whatever the order
    // of the source files.
    static Registry registry;
    return registry;
}
}  // namespace

TypeInfo::TypeInfo(std::string name, const TypeInfo* base, Factory factory, FieldCollector ownFields, bool fixedStep,
                   bool update, bool lateUpdate, const std::type_info* cppType, bool renderImage)
    : _name(std::move(name)),
      _base(base),
      _factory(factory),
      _ownFields(ownFields),
      _fixedStep(fixedStep),
      _update(update),
      _lateUpdate(lateUpdate),
      _renderImage(renderImage),
      _cppType(cppType) {}

// Defined here because destroying the field vector needs the complete FieldInfo, which the header
// only declares.
TypeInfo::~TypeInfo() = default;

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->_base) {
        // Types are compared by address, so two descriptions with the same name are still
        // different types.
        if (t == &other) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<Component> TypeInfo::Create() const { return _factory != nullptr ? _factory() : nullptr; }

const std::vector<FieldInfo>& TypeInfo::Fields() const {
    if (!_fields) {
        auto fields = std::make_unique<std::vector<FieldInfo>>();
        if (_base != nullptr) {
            *fields = _base->Fields();
        }
        if (_ownFields != nullptr) {
            _ownFields(*fields);
        }
        // A repeated name, including one that repeats a base's field, is logged but both entries
        // stay. FindField() then returns the earlier one, which is the base's.
        for (std::size_t i = 0; i < fields->size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if ((*fields)[i].name == (*fields)[j].name) {
                    Log::PlatformError("Component type " + _name + " lists the field \"" + (*fields)[i].name +
                                       "\" twice");
                }
            }
        }
        _fields = std::move(fields);
    }
    return *_fields;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const FieldInfo& f : Fields()) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = TheRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() { return TheRegistry().inOrder; }

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    Registry& r = TheRegistry();
    auto it = r.byName.find(info->Name());
    if (it != r.byName.end()) {
        // Two classes registered under one name: keep the first, so lookups stay stable.
        Log::PlatformError("Component type name registered twice: " + info->Name());
        // The caller still gets a reference to its own description, so the rejected one must live
        // on. It is kept out of the registry, and neither Find() nor All() returns it.
        static std::vector<std::unique_ptr<TypeInfo>> duplicates;
        duplicates.push_back(std::move(info));
        return *duplicates.back();
    }
    // Taken before the move below; the object itself stays at its address when the pointer changes
    // hands, so the reference and the stored pointer remain valid.
    const TypeInfo& ref = *info;
    r.inOrder.push_back(&ref);
    r.byName.emplace(ref.Name(), std::move(info));
    return ref;
}

}  // namespace tako
