#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tako {

class TypeInfo;

// Object-level keys that choose a Transform subclass and fill its fields: "rect" makes a RectTransform and maps
// {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta} to its authored fields. Modules with other transform
// types add their own kind; the type is looked up by name when a file uses the key.
struct TransformKind {
    std::string Key;       // object key in scene files ("rect")
    std::string TypeName;  // registered transform type ("RectTransform")
    // file key -> authored field name of the type
    std::vector<std::pair<std::string, std::string>> Members;
};

class TransformKinds {
public:
    // Replaces a kind with the same key.
    static void Add(TransformKind kind);
    // Null when no kind uses that key.
    static const TransformKind* Find(const std::string& key);
    static std::vector<TransformKind> All();
};

}  // namespace tako
