/*
 * Keeps the table that ties an object key such as "rect" to a transform type and to the field
 * names behind its JSON keys.
 */
#include "platform/content/TransformKinds.h"

#include <algorithm>

namespace tako {

namespace {
std::vector<TransformKind>& Table() {
    // Built on first use, so Add also works from another file's static initializer.
    static std::vector<TransformKind> table = {
        {"rect",
         "RectTransform",
         {{"anchorMin", "AnchorMin"},
          {"anchorMax", "AnchorMax"},
          {"pivot", "Pivot"},
          {"anchoredPosition", "AnchoredPosition"},
          {"sizeDelta", "SizeDelta"}}},
    };
    return table;
}
}  // namespace

void TransformKinds::Add(TransformKind kind) {
    auto& table = Table();
    auto it = std::find_if(table.begin(), table.end(), [&kind](const TransformKind& k) { return k.Key == kind.Key; });
    if (it != table.end()) {
        *it = std::move(kind);
    } else {
        table.push_back(std::move(kind));
    }
}

// The result points into the table and holds until the next Add, which may overwrite the entry or
// reallocate.
const TransformKind* TransformKinds::Find(const std::string& key) {
    for (const TransformKind& k : Table()) {
        if (k.Key == key) return &k;
    }
    return nullptr;
}

std::vector<TransformKind> TransformKinds::All() { return Table(); }

}  // namespace tako
