#pragma once

// Writes JSON values into authored fields through their type-erased field types. Internal to the content module.

#include <string>
#include <vector>

#include "platform/content/SceneError.h"
#include "platform/content/SceneSpec.h"
#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

namespace tako {

class Asset;
class FieldType;

// Resolves {"ref": ...} values (throws SceneError through FieldReader::Fail when it cannot) and asset paths, for
// one load.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual void SetRef(const FieldType& type, void* value, const std::string& ref, const std::string& pointer) = 0;
    // The asset at a content path without its extension, or null.
    virtual Asset* AssetAt(const std::string& path);
};

// The asset a path names: registered under the path itself, or the content file of that extension-less path
// through the registered loaders. Null when there is none.
Asset* AssetByPath(const std::string& path);

// The field being read, for errors (the problem's file, object path, component and field are made only then).
struct FieldSite {
    const ObjectSpec* Object = nullptr;
    const std::string* Component = nullptr;
    const FieldSpec* Field = nullptr;
};

class FieldReader {
public:
    // Each error names the site's file, object, component and field, and adds the pointer and the message.
    FieldReader(FieldSite where, RefResolver* resolver) : _where(where), _resolver(resolver) {}

    void Read(const FieldType& type, const std::vector<std::string>& enumNames, const JsonValue& json, void* value,
              const std::string& pointer);

    [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const;

    // Plain readers, shared with the parser (transform values).
    static bool ToFloat(const JsonValue& json, float& out);
    static bool ToVec(const JsonValue& json, float* out, int count);
    static bool ToColor(const JsonValue& json, Color& out);
    // [x,y,z] Euler degrees, {"quat": [x,y,z,w]} or {"euler": [x,y,z]}.
    static bool ToRotation(const JsonValue& json, Quat& out);

private:
    void ReadAsset(const FieldType& type, const JsonValue& json, void* value, const std::string& pointer);

    FieldSite _where;
    RefResolver* _resolver;
};

// True when the value holds a {"ref": ...} anywhere (such fields are filled after the plain ones).
bool HoldsReference(const JsonValue& json);

}  // namespace tako
