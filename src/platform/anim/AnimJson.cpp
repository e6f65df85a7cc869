/*
 * Turns parsed JSON into clips, curves, events and field values, and stops at the first bad entry
 * by throwing AnimationFormatError. A Context goes down with each nested value, its path growing
 * by a member or an index, so the reader that fails can say where it stands. ReadClip drives the
 * clip side: it reads curves through ReadClipCurve, ReadCurve and ReadKey, then events, and builds
 * the clip once all of them have passed. ReadFields and ReadValue call each other to fill the
 * fields of plain objects, nested structs included. Nothing is remembered between calls.
 */
#include "platform/anim/AnimJson.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tako::animjson {

// Works on a copy, so the caller's own Context stays usable for its next member. The dot is left
// out at the root: Member("curves"), Index(1) and Member("keys") from an empty path give
// "curves[1].keys".
Context Context::Member(std::string_view key) const {
    Context c = *this;
    if (!c.path.empty()) c.path += '.';
    c.path += key;
    return c;
}

Context Context::Index(std::size_t i) const {
    Context c = *this;
    c.path += '[' + std::to_string(i) + ']';
    return c;
}

// Builds "source: path: message", without the middle part when the failure is at the root. It
// never returns, and callers rely on that: after a failed check they go on to dereference, index
// or cast without another test.
void Context::Fail(std::string_view message) const {
    std::string text = source;
    if (!path.empty()) text += ": " + path;
    text += ": ";
    text += message;
    throw AnimationFormatError(text);
}

// The caught class is the library's base exception, shared by json and ordered_json, so what the
// parser reports, empty text included, reaches callers as AnimationFormatError, the type the asset
// loaders handle.
Json ParseDocument(std::string_view text, std::string_view source) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        throw AnimationFormatError(std::string(source) + ": not valid JSON: " + e.what());
    }
}

const Json& RequireObject(const Json& j, const Context& where) {
    if (!j.is_object()) where.Fail("expected an object");
    return j;
}

const Json& RequireArray(const Json& j, const Context& where) {
    if (!j.is_array()) where.Fail("expected an array");
    return j;
}

// The pointer leads into the document itself and is valid only while that tree lives unchanged. A
// member written as null is still found; nullptr means that the key is absent or that the value is
// no object.
const Json* FindMember(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A value that is no object also ends in the "missing" error, since FindMember gives nullptr for
// it. Call RequireObject first where the message should name the wrong type.
const Json& RequireMember(const Json& object, std::string_view key, const Context& where) {
    const Json* member = FindMember(object, key);
    if (!member) where.Fail("missing \"" + std::string(key) + "\"");
    return *member;
}

std::string ReadString(const Json& j, const Context& where) {
    if (!j.is_string()) where.Fail("expected a string");
    return j.get<std::string>();
}

// Integers count as numbers here, so 2 and 2.0 both read as 2.0.
double ReadDouble(const Json& j, const Context& where) {
    if (!j.is_number()) where.Fail("expected a number");
    const double v = j.get<double>();
    if (!std::isfinite(v)) where.Fail("expected a finite number");
    return v;
}

// The range is tested in double, before narrowing, because converting a value outside float's
// range is undefined in C++. So 1e39 is refused, while 0.1 merely loses precision.
float ReadFloat(const Json& j, const Context& where) {
    const double v = ReadDouble(j, where);
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) where.Fail("number out of range");
    return static_cast<float>(v);
}

// Only numbers written without a fraction or exponent pass: 2 is accepted, but 2.0 fails, because
// the parser stores it as floating point.
int ReadInt(const Json& j, const Context& where) {
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            where.Fail("integer out of range");
        }
        return static_cast<int>(v);
    }
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) where.Fail("integer out of range");
        return static_cast<int>(v);
    }
    where.Fail("expected an integer");
}

bool ReadBool(const Json& j, const Context& where) {
    if (!j.is_boolean()) where.Fail("expected true or false");
    return j.get<bool>();
}

// The fallback stands in for an absent key. A key that is present with the wrong type, null
// included, still fails, with the key added to the path. The three readers below follow the same
// rule.
std::string StringOr(const Json& object, std::string_view key, std::string fallback, const Context& where) {
    const Json* m = FindMember(object, key);
    return m ? ReadString(*m, where.Member(key)) : fallback;
}

float FloatOr(const Json& object, std::string_view key, float fallback, const Context& where) {
    const Json* m = FindMember(object, key);
    return m ? ReadFloat(*m, where.Member(key)) : fallback;
}

double DoubleOr(const Json& object, std::string_view key, double fallback, const Context& where) {
    const Json* m = FindMember(object, key);
    return m ? ReadDouble(*m, where.Member(key)) : fallback;
}

bool BoolOr(const Json& object, std::string_view key, bool fallback, const Context& where) {
    const Json* m = FindMember(object, key);
    return m ? ReadBool(*m, where.Member(key)) : fallback;
}

// Needs an object: on other values it.key() throws the library's own exception, which is not an
// AnimationFormatError. The callers in this file therefore check the type first.
void RejectUnknownMembers(const Json& object, std::initializer_list<std::string_view> allowed,
                          const Context& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            where.Fail("unknown key \"" + it.key() + "\"");
        }
    }
}

KeyInterpolation ReadInterpolation(const Json& j, const Context& where) {
    const std::string name = ReadString(j, where);
    if (name == "hermite") return KeyInterpolation::Hermite;
    if (name == "linear") return KeyInterpolation::Linear;
    if (name == "constant") return KeyInterpolation::Constant;
    where.Fail("unknown interpolation \"" + name + "\" (hermite, linear or constant)");
}

namespace {

// The caller's mode is stored first, and only the object form can override it for a single key.
// The check for a negative time comes last, so that it covers both forms.
Keyframe ReadKey(const Json& j, KeyInterpolation fallback, const Context& where) {
    Keyframe key;
    key.Interpolation = fallback;
    if (j.is_array()) {
        // Tangents come as a pair or not at all, so three entries are refused. [0.5, 2] leaves
        // both tangents at Keyframe's defaults; [0.5, 2, 0, 1] sets the in tangent to 0 and the
        // out tangent to 1.
        if (j.size() != 2 && j.size() != 4) where.Fail("a key is [time, value] or [time, value, in, out]");
        key.Time = ReadFloat(j[0], where.Index(0));
        key.Value = ReadFloat(j[1], where.Index(1));
        if (j.size() == 4) {
            key.InTangent = ReadFloat(j[2], where.Index(2));
            key.OutTangent = ReadFloat(j[3], where.Index(3));
        }
    } else if (j.is_object()) {
        RejectUnknownMembers(j, {"time", "value", "in", "out", "interpolation"}, where);
        key.Time = ReadFloat(RequireMember(j, "time", where), where.Member("time"));
        key.Value = ReadFloat(RequireMember(j, "value", where), where.Member("value"));
        key.InTangent = FloatOr(j, "in", 0.0f, where);
        key.OutTangent = FloatOr(j, "out", 0.0f, where);
        if (const Json* m = FindMember(j, "interpolation")) {
            key.Interpolation = ReadInterpolation(*m, where.Member("interpolation"));
        }
    } else {
        where.Fail("a key is an array or an object");
    }
    if (key.Time < 0.0f) where.Fail("key time must not be negative");
    return key;
}

}  // namespace

// The innermost mode wins: a key's own, then the curve's, then the caller's fallback. Unknown
// members are not refused here, because ReadClipCurve passes its whole entry, with "path" and
// "property" in it; checking the member names is up to the caller.
Curve ReadCurve(const Json& j, KeyInterpolation fallback, const Context& where) {
    const Json* keys = &j;
    // Moves along with `keys`, so that an error in the object form reads "curves[0].keys[2]",
    // while a bare array adds just its index.
    Context keysWhere = where;
    if (j.is_object()) {
        if (const Json* m = FindMember(j, "interpolation")) fallback = ReadInterpolation(*m, where.Member("interpolation"));
        keys = &RequireMember(j, "keys", where);
        keysWhere = where.Member("keys");
    }
    RequireArray(*keys, keysWhere);
    // Past this check a curve has at least one key, which ReadClip can count on when it asks for
    // EndTime().
    if (keys->empty()) keysWhere.Fail("a curve needs at least one key");
    std::vector<Keyframe> list;
    list.reserve(keys->size());
    for (std::size_t i = 0; i < keys->size(); ++i) list.push_back(ReadKey((*keys)[i], fallback, keysWhere.Index(i)));
    return Curve(std::move(list));
}

namespace {

struct TargetName {
    std::string_view name;
    ClipTarget target;
    int axis;
};

// Property names that are resolved without a component. The axis is 0 for x, 1 for y and 2 for z;
// "active" is a single value and takes 0.
constexpr TargetName kTargets[] = {
    {"localPosition.x", ClipTarget::LocalPosition, 0}, {"localPosition.y", ClipTarget::LocalPosition, 1},
    {"localPosition.z", ClipTarget::LocalPosition, 2}, {"localRotation.x", ClipTarget::LocalRotation, 0},
    {"localRotation.y", ClipTarget::LocalRotation, 1}, {"localRotation.z", ClipTarget::LocalRotation, 2},
    {"localScale.x", ClipTarget::LocalScale, 0},       {"localScale.y", ClipTarget::LocalScale, 1},
    {"localScale.z", ClipTarget::LocalScale, 2},       {"active", ClipTarget::Active, 0},
};

ClipCurve ReadClipCurve(const Json& j, const Context& where) {
    RequireObject(j, where);
    RejectUnknownMembers(j, {"path", "property", "component", "interpolation", "keys"}, where);
    ClipCurve curve;
    curve.Path = StringOr(j, "path", "", where);
    // An empty path is allowed and is tested first, since front() and back() need a character.
    // "Arm/Hand" passes, "/Arm" and "Arm/" fail.
    if (!curve.Path.empty() && (curve.Path.front() == '/' || curve.Path.back() == '/')) {
        where.Member("path").Fail("a path is relative: \"Child/Grandchild\"");
    }
    const std::string property = ReadString(RequireMember(j, "property", where), where.Member("property"));
    if (property.empty()) where.Member("property").Fail("empty property name");
    const Json* component = FindMember(j, "component");
    bool known = false;
    // A given component switches the table off, so "active" together with a component means a
    // property of that component and not the Active target. Without one, "localPosition.y" becomes
    // LocalPosition with axis 1, and a name that is not in the table falls through to
    // ComponentProperty.
    if (!component) {
        for (const TargetName& t : kTargets) {
            if (t.name == property) {
                curve.Target = t.target;
                curve.Axis = t.axis;
                known = true;
                break;
            }
        }
    }
    if (!known) {
        curve.Target = ClipTarget::ComponentProperty;
        curve.Property = property;
        if (component) curve.Component = ReadString(*component, where.Member("component"));
    }
    // An on/off state has nothing between its two values, so Active steps from key to key by
    // default. ReadCurve replaces this default when the curve names a mode of its own.
    const KeyInterpolation fallback =
        curve.Target == ClipTarget::Active ? KeyInterpolation::Constant : KeyInterpolation::Linear;
    curve.Values = ReadCurve(j, fallback, where);
    return curve;
}

AnimationEvent ReadEvent(const Json& j, const Context& where) {
    RequireObject(j, where);
    RejectUnknownMembers(j, {"time", "method", "int", "float", "string"}, where);
    AnimationEvent event;
    event.Time = ReadFloat(RequireMember(j, "time", where), where.Member("time"));
    if (event.Time < 0.0f) where.Member("time").Fail("event time must not be negative");
    event.Method = ReadString(RequireMember(j, "method", where), where.Member("method"));
    if (event.Method.empty()) where.Member("method").Fail("empty method name");
    // Argument is one slot, which a second value would overwrite, so the arguments are counted and
    // more than one is refused below. With none, Argument keeps its default.
    int arguments = 0;
    if (const Json* m = FindMember(j, "int")) {
        event.Argument = ReadInt(*m, where.Member("int"));
        ++arguments;
    }
    if (const Json* m = FindMember(j, "float")) {
        event.Argument = ReadFloat(*m, where.Member("float"));
        ++arguments;
    }
    if (const Json* m = FindMember(j, "string")) {
        event.Argument = ReadString(*m, where.Member("string"));
        ++arguments;
    }
    if (arguments > 1) where.Fail("an event takes at most one argument");
    return event;
}

}  // namespace

// Everything is read and checked before the clip is made, so a failure leaves no half-filled clip.
// Only the name is required; curves and events may be absent.
std::shared_ptr<AnimationClip> ReadClip(const Json& j, const Context& where) {
    RequireObject(j, where);
    RejectUnknownMembers(j, {"name", "length", "curves", "events"}, where);
    const std::string name = ReadString(RequireMember(j, "name", where), where.Member("name"));
    if (name.empty()) where.Member("name").Fail("empty clip name");

    std::vector<ClipCurve> curves;
    if (const Json* list = FindMember(j, "curves")) {
        const Context at = where.Member("curves");
        RequireArray(*list, at);
        for (std::size_t i = 0; i < list->size(); ++i) curves.push_back(ReadClipCurve((*list)[i], at.Index(i)));
    }
    std::vector<AnimationEvent> events;
    if (const Json* list = FindMember(j, "events")) {
        const Context at = where.Member("events");
        RequireArray(*list, at);
        for (std::size_t i = 0; i < list->size(); ++i) events.push_back(ReadEvent((*list)[i], at.Index(i)));
    }

    float length = 0.0f;
    // A written length stands even when keys run past it; only events are held to it, further
    // down.
    if (const Json* m = FindMember(j, "length")) {
        length = ReadFloat(*m, where.Member("length"));
        if (length < 0.0f) where.Member("length").Fail("length must not be negative");
    } else {
        // Without a written length the clip ends at its latest key or event: keys up to 1.5 and an
        // event at 2 give 2. With neither, the length stays 0.
        for (const ClipCurve& c : curves) length = std::max(length, c.Values.EndTime());
        for (const AnimationEvent& e : events) length = std::max(length, e.Time);
    }
    // This can fail only with a written length, since a derived one already covers each event. The
    // end itself is allowed: with length 1, an event at 1 passes and one at 1.2 fails.
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].Time > length) {
            where.Member("events").Index(i).Fail("event time is past the clip's length; it would never fire");
        }
    }

    auto clip = std::make_shared<AnimationClip>(name, length);
    // Both lists are emptied by moving from here on, so whatever needs their times has to come
    // earlier.
    for (ClipCurve& c : curves) clip->AddCurve(std::move(c));
    for (AnimationEvent& e : events) clip->AddEvent(std::move(e));
    return clip;
}

// ---- authored fields ----

namespace {

// Indexing a const array is unchecked in the library, so ReadVector must have compared the size
// first. The object form needs each name: {"x": 1, "y": 2} fails for a Vec3.
float VectorComponent(const Json& j, std::size_t index, const char* name, const Context& where) {
    if (j.is_array()) return ReadFloat(j[index], where.Index(index));
    return ReadFloat(RequireMember(j, name, where), where.Member(name));
}

// N is deduced from `names` and `out` together, so arrays of different lengths do not compile.
// Plain floats let one reader serve vectors, quaternions and colours.
template <std::size_t N>
void ReadVector(const Json& j, const char* const (&names)[N], float (&out)[N], const Context& where) {
    if (j.is_array()) {
        if (j.size() != N) where.Fail("expected " + std::to_string(N) + " numbers");
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* n : names) known = known || it.key() == n;
            if (!known) where.Fail("unknown key \"" + it.key() + "\"");
        }
    } else {
        where.Fail("expected an array of " + std::to_string(N) + " numbers or an object");
    }
    for (std::size_t i = 0; i < N; ++i) out[i] = VectorComponent(j, i, names[i], where);
}

// `value` carries no type: it must point to an object of the kind that `type` reports, or the
// casts below are undefined. Lists recurse directly, structs by way of ReadFields.
void ReadValue(const FieldType& type, const std::vector<std::string>& enumNames, void* value, const Json& j,
               const Context& where) {
    switch (type.Kind()) {
        case FieldKind::Bool: *static_cast<bool*>(value) = ReadBool(j, where); return;
        case FieldKind::Int: *static_cast<int*>(value) = ReadInt(j, where); return;
        case FieldKind::Float: *static_cast<float*>(value) = ReadFloat(j, where); return;
        case FieldKind::Double: *static_cast<double*>(value) = ReadDouble(j, where); return;
        case FieldKind::String: *static_cast<std::string*>(value) = ReadString(j, where); return;
        case FieldKind::Vec2: {
            static const char* const names[] = {"x", "y"};
            float v[2];
            ReadVector(j, names, v, where);
            *static_cast<Vec2*>(value) = Vec2{v[0], v[1]};
            return;
        }
        case FieldKind::Vec3: {
            static const char* const names[] = {"x", "y", "z"};
            float v[3];
            ReadVector(j, names, v, where);
            *static_cast<Vec3*>(value) = Vec3{v[0], v[1], v[2]};
            return;
        }
        case FieldKind::Vec4: {
            static const char* const names[] = {"x", "y", "z", "w"};
            float v[4];
            ReadVector(j, names, v, where);
            *static_cast<Vec4*>(value) = Vec4{v[0], v[1], v[2], v[3]};
            return;
        }
        // The parts are stored as written, without normalising, so unit length is up to the file.
        case FieldKind::Quat: {
            static const char* const names[] = {"x", "y", "z", "w"};
            float v[4];
            ReadVector(j, names, v, where);
            *static_cast<Quat*>(value) = Quat{v[0], v[1], v[2], v[3]};
            return;
        }
        // Alpha has no default: [1, 0, 0] fails and [1, 0, 0, 1] passes.
        case FieldKind::Color: {
            static const char* const names[] = {"r", "g", "b", "a"};
            float v[4];
            ReadVector(j, names, v, where);
            *static_cast<Color*>(value) = Color{v[0], v[1], v[2], v[3]};
            return;
        }
        case FieldKind::Enum: {
            if (j.is_string()) {
                const std::string name = j.get<std::string>();
                // What is stored is the name's position in the list, so the names must stand in
                // the order of enumerators that count up from 0. With the names "Off" and "On",
                // "On" stores 1.
                for (std::size_t i = 0; i < enumNames.size(); ++i) {
                    if (enumNames[i] == name) {
                        type.SetInt(value, static_cast<int>(i));
                        return;
                    }
                }
                where.Fail("unknown value \"" + name + "\" of " + type.TypeName());
            }
            type.SetInt(value, ReadInt(j, where));
            return;
        }
        case FieldKind::List: {
            RequireArray(j, where);
            const FieldType* element = type.Element();
            // Sizing comes first, so that At() has an element to give for each index. An empty
            // array empties the list.
            type.Resize(value, j.size());
            for (std::size_t i = 0; i < j.size(); ++i) ReadValue(*element, {}, type.At(value, i), j[i], where.Index(i));
            return;
        }
        case FieldKind::Struct:
            RequireObject(j, where);
            // Nothing is reserved inside a struct, so a nested member may bear a name that the
            // outer object reserves.
            ReadFields(type.StructFields(), value, j, {}, where);
            return;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        case FieldKind::AssetRef:
            where.Fail("references cannot be authored in a timeline file (bind objects on the director)");
    }
}

}  // namespace

// Walks the JSON members and not the fields, so a field that the file leaves out keeps the value
// it had in `owner`. That must be an object of the type the field list describes. Members read
// before a failing one have already been written when the error is thrown.
void ReadFields(const std::vector<FieldInfo>* fields, void* owner, const Json& object,
                std::initializer_list<std::string_view> reserved, const Context& where) {
    RequireObject(object, where);
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        const FieldInfo* field = nullptr;
        // A null list means no fields at all: then only reserved members pass.
        if (fields) {
            for (const FieldInfo& f : *fields) {
                if (f.name == key) {
                    field = &f;
                    break;
                }
            }
        }
        if (!field) where.Fail("unknown key \"" + key + "\" (no such field)");
        const Json& value = *it;
        const Context at = where.Member(key);
        // modify supplies the address to write to, and field->type tells ReadValue what lies
        // there.
        field->modify(owner, [&](void* v) { ReadValue(*field->type, field->enumNames, v, value, at); });
    }
}

}  // namespace tako::animjson
