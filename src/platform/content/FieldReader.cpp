/*
 * Turns JSON values into typed field values that are reached only through type-erased pointers.
 * Read switches on the field's kind and calls itself for list elements and struct members,
 * extending the JSON pointer at each step so that an error names the exact spot. The static
 * converters report failure by returning false, and Read turns that into a thrown SceneError
 * through Fail. References need a resolver; asset paths go to it when there is one and otherwise
 * straight to the path lookup. A throw can leave a list or struct partly filled.
 */
#include "platform/content/FieldReader.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "platform/core/Assets.h"
#include "platform/core/Fields.h"
#include "platform/io/Resources.h"

namespace tako {

namespace {

// Checked before a list is resized, so more than 1048576 elements are refused before room is made
// for them.
constexpr std::size_t MaxListLength = 1u << 20;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Cuts at the first dot after the last slash, so "ui/v1.2/hero.atlas.png" becomes "ui/v1.2/hero":
// dots in folder names stay and a double extension goes as a whole.
std::string WithoutExtension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.find('.', slash == std::string::npos ? 0 : slash + 1);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

}  // namespace

// Looks in three places in turn: an asset registered under exactly this path, a registered one
// whose path matches once its extension is cut, then a content file, which is loaded. When
// registered assets differ only in extension, the first in Assets::All() wins.
Asset* AssetByPath(const std::string& path) {
    if (Asset* a = Assets::FindByPath(path)) return a;
    for (Asset* a : Assets::All()) {
        if (!a->Path().empty() && WithoutExtension(a->Path()) == path) return a;
    }
    std::optional<std::filesystem::path> file;
    std::filesystem::path root;
    try {
        file = Resources::FindFile(path);
        if (!file) return nullptr;
        root = Resources::ContentRoot();
    } catch (const ResourceError&) {
        // A content lookup that throws counts as not found, so the field reader can report the
        // unknown asset with its own field and pointer.
        return nullptr;
    }
    // The index holds the files as found below the root, so the relative path needs no look at the disk.
    const std::string relative = file->lexically_relative(root).generic_string();
    return Assets::Load(relative);
}

Asset* RefResolver::AssetAt(const std::string& path) { return AssetByPath(path); }

// Searches depth first and stops at the first "ref" key, whatever its value. A list with one
// reference among plain elements therefore counts as a whole.
bool HoldsReference(const JsonValue& json) {
    if (json.is_object()) {
        if (json.contains("ref")) return true;
        for (const auto& [key, value] : json.items()) {
            if (HoldsReference(value)) return true;
        }
    } else if (json.is_array()) {
        for (const auto& value : json) {
            if (HoldsReference(value)) return true;
        }
    }
    return false;
}

// The range is tested as a double because narrowing a value beyond float's range, such as 1e39, is
// undefined. `out` is written only on success.
bool FieldReader::ToFloat(const JsonValue& json, float& out) {
    if (!json.is_number()) return false;
    const double d = json.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

// The length must match exactly. A bad element leaves the earlier ones already written, so the
// callers here pass local arrays and copy them on success.
bool FieldReader::ToVec(const JsonValue& json, float* out, int count) {
    if (!json.is_array() || static_cast<int>(json.size()) != count) return false;
    for (int i = 0; i < count; ++i) {
        if (!ToFloat(json[static_cast<std::size_t>(i)], out[i])) return false;
    }
    return true;
}

bool FieldReader::ToColor(const JsonValue& json, Color& out) {
    if (json.is_string()) {
        const std::string& s = json.get_ref<const std::string&>();
        // With only 7 or 9 characters allowed, each step of the loop below finds a full pair of
        // digits.
        if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
        // Alpha starts at 1 and stays so for the short form: "#FF8000" gives 255/255, 128/255 and
        // 0/255, or about (1, 0.502, 0, 1).
        float channels[4] = {0, 0, 0, 1};
        for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
            const int hi = HexDigit(s[i]);
            const int lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return false;
            channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Color(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    float v[4] = {0, 0, 0, 1};
    if (json.is_array() && json.size() == 3 && ToVec(json, v, 3)) {
        out = Color(v[0], v[1], v[2], 1.0f);
        return true;
    }
    if (ToVec(json, v, 4)) {
        out = Color(v[0], v[1], v[2], v[3]);
        return true;
    }
    return false;
}

// Three bare numbers are Euler degrees. Four bare numbers are not accepted here: a quaternion
// needs its "quat" key, and the object may hold no other key.
bool FieldReader::ToRotation(const JsonValue& json, Quat& out) {
    float v[4];
    if (ToVec(json, v, 3)) {
        out = Quat::Euler(v[0], v[1], v[2]);
        return true;
    }
    if (json.is_object() && json.size() == 1) {
        if (json.contains("quat") && ToVec(json["quat"], v, 4)) {
            out = Quat{v[0], v[1], v[2], v[3]};
            return true;
        }
        if (json.contains("euler") && ToVec(json["euler"], v, 3)) {
            out = Quat::Euler(v[0], v[1], v[2]);
            return true;
        }
    }
    return false;
}

// Each part of the site may be null, and the matching part of the problem is then not filled in.
void FieldReader::Fail(const std::string& pointer, const std::string& message) const {
    SceneProblem p;
    if (_where.Field != nullptr) {
        p.File = _where.Field->Scope->File;
        p.Field = _where.Field->Name;
    }
    if (_where.Object != nullptr) p.ObjectPath = SpecPath(_where.Object);
    if (_where.Component != nullptr) p.Component = *_where.Component;
    p.Pointer = pointer;
    p.Message = message;
    throw SceneError(std::move(p));
}

// `value` must point to storage of the type that `type` describes, since the casts below depend on
// its kind. The same enumNames go down to every list element, while a struct member brings its
// own.
void FieldReader::Read(const FieldType& type, const std::vector<std::string>& enumNames, const JsonValue& json,
                       void* value, const std::string& pointer) {
    const std::string expected = "expects " + type.TypeName() + ", got " + JsonKindName(json);
    switch (type.Kind()) {
        case FieldKind::Bool:
            if (!json.is_boolean()) Fail(pointer, expected);
            *static_cast<bool*>(value) = json.get<bool>();
            return;
        case FieldKind::Int: {
            if (!json.is_number()) Fail(pointer, expected);
            const double d = json.get<double>();
            // A whole number written as a float is accepted: 3.0 is stored as 3, while 3.5 is
            // refused.
            if (json.is_number_float() && d != std::floor(d)) Fail(pointer, "expects an integer, got " + json.dump());
            // Both int limits are exact as doubles, so nothing is lost by comparing there. The
            // test must come before the cast, which is undefined for a double out of range.
            if (!(d >= static_cast<double>(std::numeric_limits<int>::min()) &&
                  d <= static_cast<double>(std::numeric_limits<int>::max())))
                Fail(pointer, "integer out of range: " + json.dump());
            *static_cast<int*>(value) = json.is_number_float() ? static_cast<int>(d) : json.get<int>();
            return;
        }
        case FieldKind::Float:
            if (!ToFloat(json, *static_cast<float*>(value))) Fail(pointer, expected);
            return;
        case FieldKind::Double:
            if (!json.is_number() || !std::isfinite(json.get<double>())) Fail(pointer, expected);
            *static_cast<double*>(value) = json.get<double>();
            return;
        case FieldKind::String:
            if (!json.is_string()) Fail(pointer, expected);
            *static_cast<std::string*>(value) = json.get<std::string>();
            return;
        case FieldKind::Vec2: {
            float v[2];
            if (!ToVec(json, v, 2)) Fail(pointer, "expects [x, y], got " + JsonKindName(json));
            *static_cast<Vec2*>(value) = Vec2{v[0], v[1]};
            return;
        }
        case FieldKind::Vec3: {
            float v[3];
            if (!ToVec(json, v, 3)) Fail(pointer, "expects [x, y, z], got " + JsonKindName(json));
            *static_cast<Vec3*>(value) = Vec3{v[0], v[1], v[2]};
            return;
        }
        case FieldKind::Vec4: {
            float v[4];
            if (!ToVec(json, v, 4)) Fail(pointer, "expects [x, y, z, w], got " + JsonKindName(json));
            *static_cast<Vec4*>(value) = Vec4{v[0], v[1], v[2], v[3]};
            return;
        }
        case FieldKind::Quat: {
            float v[4];
            Quat q;
            // Length tells the two array forms apart: [0, 0, 0, 1] is taken as a quaternion, and
            // [0, 90, 0] falls through to Euler degrees.
            if (ToVec(json, v, 4)) {
                *static_cast<Quat*>(value) = Quat{v[0], v[1], v[2], v[3]};
            } else if (ToRotation(json, q)) {
                *static_cast<Quat*>(value) = q;
            } else {
                Fail(pointer, "expects [x, y, z, w], Euler degrees [x, y, z] or {\"quat\": [...]}, got " +
                                  JsonKindName(json));
            }
            return;
        }
        case FieldKind::Color:
            if (!ToColor(json, *static_cast<Color*>(value)))
                Fail(pointer, "expects a colour ([r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"), got " + json.dump());
            return;
        case FieldKind::Enum: {
            if (json.is_string()) {
                const std::string& name = json.get_ref<const std::string&>();
                int index = -1;
                // The position in the list becomes the stored number: with the names Left, Center,
                // Right, "Right" stores 2. The names must therefore stand in the order of the
                // values 0, 1, 2.
                for (std::size_t i = 0; i < enumNames.size(); ++i) {
                    if (enumNames[i] == name) {
                        index = static_cast<int>(i);
                        break;
                    }
                }
                if (index < 0) Fail(pointer, "unknown value \"" + name + "\" of " + type.TypeName());
                type.SetInt(value, index);
                return;
            }
            // A number is checked for being an integer within int, not for having an entry in
            // enumNames.
            if (!json.is_number_integer()) Fail(pointer, "expects a value name or number of " + type.TypeName() +
                                                              ", got " + JsonKindName(json));
            const auto n = json.get<std::int64_t>();
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                Fail(pointer, "enum value out of range: " + json.dump());
            type.SetInt(value, static_cast<int>(n));
            return;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            // Null is a value of its own here: it clears the reference and needs no resolver.
            if (json.is_null()) {
                type.SetRef(value, nullptr);
                return;
            }
            // "ref" must be the only key, so an extra one is reported instead of ignored.
            if (!json.is_object() || json.size() != 1 || !json.contains("ref") || !json["ref"].is_string())
                Fail(pointer, "expects a reference {\"ref\": \"path\"} or {\"ref\": \"#id\"}, got " + json.dump());
            if (_resolver == nullptr) Fail(pointer, "references cannot be resolved here");
            // The resolver writes the value itself. It gets the pointer with "/ref" added, so that
            // its errors point at the text of the reference.
            _resolver->SetRef(type, value, json["ref"].get<std::string>(), pointer + "/ref");
            return;
        }
        case FieldKind::AssetRef:
            ReadAsset(type, json, value, pointer);
            return;
        case FieldKind::List: {
            if (!json.is_array()) Fail(pointer, "expects an array, got " + JsonKindName(json));
            if (json.size() > MaxListLength) Fail(pointer, "list too long");
            const FieldType& element = *type.Element();
            // The list gets its final size before any element is read: At gives an element's
            // address, which a later resize could move.
            type.Resize(value, json.size());
            for (std::size_t i = 0; i < json.size(); ++i) {
                Read(element, enumNames, json[i], type.At(value, i), pointer + "/" + std::to_string(i));
            }
            return;
        }
        case FieldKind::Struct: {
            if (!json.is_object()) Fail(pointer, "expects an object of " + type.TypeName() + ", got " + JsonKindName(json));
            const std::vector<FieldInfo>& fields = *type.StructFields();
            // Goes by the members present in the JSON: a field not mentioned is left untouched,
            // and a key with no matching field is an error.
            for (const auto& item : json.items()) {
                const std::string& key = item.key();
                const JsonValue& member = item.value();
                const FieldInfo* info = nullptr;
                for (const FieldInfo& f : fields) {
                    if (f.name == key) {
                        info = &f;
                        break;
                    }
                }
                const std::string memberPointer = pointer + "/" + PointerSegment(key);
                if (info == nullptr) Fail(memberPointer, "unknown member \"" + key + "\" of " + type.TypeName());
                // The nested Read runs inside the callback, the one place where the member's
                // address is available.
                info->modify(value, [&](void* memberValue) {
                    Read(*info->type, info->enumNames, member, memberValue, memberPointer);
                });
            }
            return;
        }
    }
    // Each case above returns or throws, so only a kind without a case gets here.
    Fail(pointer, "field kind not supported");
}

// Accepts null, an object with an "asset" path, or a bare name. A bare name is matched only
// against assets already registered and loads no file.
void FieldReader::ReadAsset(const FieldType& type, const JsonValue& json, void* value, const std::string& pointer) {
    if (json.is_null()) {
        type.SetAsset(value, nullptr);
        return;
    }
    if (json.is_object() && json.size() == 1 && json.contains("asset") && json["asset"].is_string()) {
        const std::string path = json["asset"].get<std::string>();
        // Asking the resolver first lets one load keep its own lookup, as SceneBuilder does with
        // its cache.
        Asset* asset = _resolver != nullptr ? _resolver->AssetAt(path) : AssetByPath(path);
        if (asset == nullptr) Fail(pointer + "/asset", "unknown asset \"" + path + "\"");
        // SetAsset does both the type test and the write, so false means that the field's type
        // refused the asset.
        if (!type.SetAsset(value, asset))
            Fail(pointer + "/asset", "asset \"" + path + "\" is not of the field's type " + type.TypeName());
        return;
    }
    if (json.is_string()) {
        const std::string& name = json.get_ref<const std::string&>();
        // Names need not be unique: an asset with the right name but the wrong type is passed
        // over, and the first that SetAsset accepts is kept.
        for (Asset* asset : Assets::All()) {
            if (asset->Name() == name && type.SetAsset(value, asset)) return;
        }
        Fail(pointer, "no asset named \"" + name + "\" of the field's type " + type.TypeName());
    }
    Fail(pointer, "expects an asset {\"asset\": \"path\"} or an asset name, got " + JsonKindName(json));
}

}  // namespace tako
