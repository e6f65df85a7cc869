#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace tako {

// Writer and reader of the .NET binary object stream ([MS-NRBF]) for trees of plain serialisable objects:
// classes with typed members, strings, one-dimensional arrays and the primitives Boolean, Int32 and Single.
//
// Writing follows the layout of the standard formatter: header, library records, the root object, then every
// referenced object breadth-first. Reference-type members (classes, arrays) are written as MemberReference with
// the object later at top level; value-type members (structs, enums) and strings are written inline; repeated
// class metadata is written once and reused through ClassWithId.
//
// Reading treats the bytes as untrusted. It accepts only the records that the writer produces, checks every
// length and count against the bytes left, bounds the total number of array elements by the input size, limits
// nesting and requires the result to be a tree (each object referenced once, none left over).

enum class BinaryPrimitive : std::uint8_t { Boolean = 1, Int32 = 8, Single = 11 };

// BinaryTypeEnumeration of a member or array element.
enum class BinaryKind : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The declared type of a member or of an array's elements.
struct BinaryType {
    BinaryKind Kind = BinaryKind::Primitive;
    BinaryPrimitive Primitive = BinaryPrimitive::Int32;  // Primitive and PrimitiveArray
    std::string ClassName;                               // SystemClass and Class
    std::string Library;                                 // Class: the library (assembly) name

    static BinaryType Of(BinaryPrimitive primitive) { return {BinaryKind::Primitive, primitive, {}, {}}; }
    static BinaryType String() { return {BinaryKind::String, BinaryPrimitive::Int32, {}, {}}; }
    static BinaryType StringArray() { return {BinaryKind::StringArray, BinaryPrimitive::Int32, {}, {}}; }
    static BinaryType ArrayOf(BinaryPrimitive primitive) { return {BinaryKind::PrimitiveArray, primitive, {}, {}}; }
    static BinaryType SystemClass(std::string name) { return {BinaryKind::SystemClass, BinaryPrimitive::Int32, std::move(name), {}}; }
    static BinaryType Class(std::string name, std::string library) {
        return {BinaryKind::Class, BinaryPrimitive::Int32, std::move(name), std::move(library)};
    }

    bool operator==(const BinaryType&) const = default;
};

struct BinaryMember {
    std::string Name;
    BinaryType Type;

    bool operator==(const BinaryMember&) const = default;
};

// Class metadata. A class without a library is a system class (mscorlib).
struct BinaryClass {
    std::string Name;
    std::string Library;
    std::vector<BinaryMember> Members;
    // Written inline where it is used (structs, enums); read back as true for inline objects.
    bool IsValueType = false;

    // Same name, library and members; IsValueType is not part of the identity.
    bool SameLayout(const BinaryClass& other) const {
        return Name == other.Name && Library == other.Library && Members == other.Members;
    }
};

struct BinaryObject;
struct BinaryArray;

// A member or element value. monostate is null.
using BinaryValue = std::variant<std::monostate, bool, std::int32_t, float, std::string, std::unique_ptr<BinaryObject>,
                                 std::unique_ptr<BinaryArray>>;

struct BinaryObject {
    std::shared_ptr<const BinaryClass> Class;
    std::vector<BinaryValue> Members;  // in the order of Class->Members
};

// A one-dimensional array. Primitive elements: ElementType is a Primitive type; strings: String; objects:
// SystemClass or Class naming the element class.
struct BinaryArray {
    BinaryType ElementType;
    std::vector<BinaryValue> Items;
};

// A stream that cannot be written or read: what is wrong and at which byte offset (reading).
class BinaryStreamError : public std::runtime_error {
public:
    explicit BinaryStreamError(const std::string& message) : std::runtime_error(message) {}
};

struct BinaryStreamLimits {
    int MaxDepth = 16;  // nesting of inline objects and of references below the root
};

class BinaryObjectStream {
public:
    // The stream of `root`. Throws BinaryStreamError when a value does not match its declared type, a string
    // is not valid UTF-8, or a class that is not a value type is used as an inline value.
    static std::vector<std::uint8_t> Write(const BinaryObject& root);

    // The root object of a stream written by Write. Throws BinaryStreamError.
    static BinaryObject Read(std::span<const std::uint8_t> bytes, const BinaryStreamLimits& limits = {});
};

}  // namespace tako
