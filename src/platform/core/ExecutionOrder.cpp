/*
 * Maps type names to order numbers and keeps a version that tells users of the table when cached
 * orders are stale. Of gives the effective order by walking up the base types, while Listed
 * reports only a type's own entry.
 */
#include "platform/core/ExecutionOrder.h"

#include <map>

#include "platform/core/TypeInfo.h"

namespace tako {

namespace {
struct Table {
    // The transparent comparison lets find take a string_view without building a string.
    std::map<std::string, int, std::less<>> orders;
    unsigned version = 1;
};
Table& TheTable() {
    static Table table;
    return table;
}
}  // namespace

void ExecutionOrder::Set(std::string_view typeName, int order) {
    Table& t = TheTable();
    t.orders.insert_or_assign(std::string(typeName), order);
    ++t.version;
}

void ExecutionOrder::Remove(std::string_view typeName) {
    Table& t = TheTable();
    auto it = t.orders.find(typeName);
    if (it != t.orders.end()) {
        t.orders.erase(it);
        ++t.version;
    }
}

void ExecutionOrder::Clear() {
    Table& t = TheTable();
    t.orders.clear();
    ++t.version;
}

// Tells a type listed with order 0 apart from one not listed, which Of cannot.
std::optional<int> ExecutionOrder::Listed(std::string_view typeName) {
    const Table& t = TheTable();
    auto it = t.orders.find(typeName);
    if (it == t.orders.end()) {
        return std::nullopt;
    }
    return it->second;
}

int ExecutionOrder::Of(const TypeInfo& type) {
    const Table& t = TheTable();
    if (t.orders.empty()) {
        return 0;
    }
    // The nearest entry wins: with a base at 5, an unlisted subclass gets 5, but one listed at 0
    // gets 0.
    for (const TypeInfo* info = &type; info != nullptr; info = info->Base()) {
        auto it = t.orders.find(info->Name());
        if (it != t.orders.end()) {
            return it->second;
        }
    }
    return 0;
}

unsigned ExecutionOrder::Version() { return TheTable().version; }

}  // namespace tako
