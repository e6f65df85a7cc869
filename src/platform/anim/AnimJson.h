#pragma once

// JSON reading helpers shared by the animation and timeline loaders. Internal to this folder: include it from
// .cpp files only, so nlohmann/json stays out of public headers.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Curve.h"
#include "platform/core/Fields.h"

namespace tako::animjson {

using Json = nlohmann::ordered_json;

// Where an entry sits, for error messages: "anim/Marker: states[2].clip".
struct Context {
    std::string source;
    std::string path;

    Context Member(std::string_view key) const;
    Context Index(std::size_t i) const;
    [[noreturn]] void Fail(std::string_view message) const;
};

// Parses text; a syntax error becomes AnimationFormatError naming the source.
Json ParseDocument(std::string_view text, std::string_view source);

const Json& RequireObject(const Json& j, const Context& where);
const Json& RequireArray(const Json& j, const Context& where);
// Member of an object, or fails "missing ...".
const Json& RequireMember(const Json& object, std::string_view key, const Context& where);
const Json* FindMember(const Json& object, std::string_view key);

std::string ReadString(const Json& j, const Context& where);
float ReadFloat(const Json& j, const Context& where);  // finite numbers only
double ReadDouble(const Json& j, const Context& where);
int ReadInt(const Json& j, const Context& where);       // integral numbers in int range
bool ReadBool(const Json& j, const Context& where);

std::string StringOr(const Json& object, std::string_view key, std::string fallback, const Context& where);
float FloatOr(const Json& object, std::string_view key, float fallback, const Context& where);
double DoubleOr(const Json& object, std::string_view key, double fallback, const Context& where);
bool BoolOr(const Json& object, std::string_view key, bool fallback, const Context& where);

// Fails on any member not in `allowed` (catches misspelt keys in hand-written content).
void RejectUnknownMembers(const Json& object, std::initializer_list<std::string_view> allowed, const Context& where);

KeyInterpolation ReadInterpolation(const Json& j, const Context& where);
// A curve: {"interpolation": ..., "keys": [...]} or a bare array of keys; `fallback` is the default mode.
Curve ReadCurve(const Json& j, KeyInterpolation fallback, const Context& where);

// Reads a whole clip object (the content of a clip file or an inline clip of a controller).
std::shared_ptr<AnimationClip> ReadClip(const Json& j, const Context& where);

// Reads the authored fields of a plain object (a timeline track, clip asset or clip behaviour) from the members
// of `object` other than `reserved`; every other member must name a field. Scalars, vectors, colours, enums
// (name or number), lists and structs; references are refused.
void ReadFields(const std::vector<FieldInfo>* fields, void* owner, const Json& object,
                std::initializer_list<std::string_view> reserved, const Context& where);

}  // namespace tako::animjson
