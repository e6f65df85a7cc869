#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tako {

class TypeInfo;

// Order of component types within every phase: ascending (type order, id). Unlisted types have 0; a subclass
// inherits the order of its nearest listed base. Keyed by registered type name.
class ExecutionOrder {
public:
    static void Set(std::string_view typeName, int order);
    static void Remove(std::string_view typeName);
    static void Clear();
    static std::optional<int> Listed(std::string_view typeName);
    static int Of(const TypeInfo& type);
    // Changes on every table change (the engine re-sorts its lists).
    static unsigned Version();
};

}  // namespace tako
