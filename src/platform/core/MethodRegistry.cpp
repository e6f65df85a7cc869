/*
 * Stores callable component methods under a (type name, method name) key and runs them by name.
 * Add fills the registry, Find resolves a name by climbing the type's base chain, and Invoke runs
 * the stored callable through CallGuarded. The map owns the entries, while a second list of plain
 * pointers remembers registration order for All().
 */
#include "platform/core/MethodRegistry.h"

#include <map>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/io/Log.h"

namespace tako {

namespace {
struct Registry {
    // (type name, method name) -> method
    std::map<std::pair<std::string, std::string>, std::unique_ptr<MethodInfo>, std::less<>> methods;
    // Points into entries owned by the map, so both containers must be changed together.
    std::vector<const MethodInfo*> inOrder;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
}  // namespace

const char* MethodArgKindName(MethodArgKind kind) {
    switch (kind) {
        case MethodArgKind::None: return "none";
        case MethodArgKind::Bool: return "bool";
        case MethodArgKind::Int: return "int";
        case MethodArgKind::Float: return "float";
        case MethodArgKind::String: return "string";
        case MethodArgKind::Object: return "object";
    }
    return "?";
}

void MethodRegistry::Add(MethodInfo info) {
    Registry& r = TheRegistry();
    // The key is copied out before info is moved from below.
    auto key = std::make_pair(info.typeName, info.name);
    auto it = r.methods.find(key);
    if (it != r.methods.end()) {
        // Registering again replaces the entry in place (same pointer for earlier lookups).
        *it->second = std::move(info);
        return;
    }
    auto owned = std::make_unique<MethodInfo>(std::move(info));
    // The pointer must be taken before ownership moves into the map; the MethodInfo itself stays
    // put on the heap when the map grows.
    r.inOrder.push_back(owned.get());
    r.methods.emplace(std::move(key), std::move(owned));
}

const MethodInfo* MethodRegistry::Find(std::string_view typeName, std::string_view methodName) {
    const Registry& r = TheRegistry();
    auto it = r.methods.find(std::make_pair(std::string(typeName), std::string(methodName)));
    return it == r.methods.end() ? nullptr : it->second.get();
}

const MethodInfo* MethodRegistry::Find(const TypeInfo& type, std::string_view methodName) {
    // The most derived type is tried first, so its registration hides one of the same name on a
    // base.
    for (const TypeInfo* t = &type; t != nullptr; t = t->Base()) {
        if (const MethodInfo* m = Find(t->Name(), methodName)) {
            return m;
        }
    }
    return nullptr;
}

std::vector<const MethodInfo*> MethodRegistry::All() { return TheRegistry().inOrder; }

bool MethodRegistry::Invoke(Component& target, std::string_view methodName, const MethodArg& arg) {
    const MethodInfo* method = Find(target.GetTypeInfo(), methodName);
    if (method == nullptr) {
        return false;
    }
    // Stays false if the call throws before the assignment finishes, or if the argument does not
    // convert.
    bool called = false;
    const std::string where = method->typeName + "." + method->name;
    CallGuarded(where, [&] { called = method->invoke(target, arg); });
    return called;
}

void MethodRegistry::Clear() {
    // Pointers handed out earlier by Find or All dangle after this.
    Registry& r = TheRegistry();
    r.methods.clear();
    r.inOrder.clear();
}

}  // namespace tako
