#pragma once

// The record types and type checks that the binary object stream's writer and reader share.

#include <cstddef>
#include <cstdint>

#include "platform/io/BinaryObjectStream.h"

namespace tako::binary_stream {

// RecordTypeEnumeration values of the records we write and read.
enum class Record : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleString = 17,
};

inline constexpr std::uint8_t BinaryArraySingle = 0;

inline bool IsSupportedPrimitive(std::uint8_t value) {
    return value == static_cast<std::uint8_t>(BinaryPrimitive::Boolean) ||
           value == static_cast<std::uint8_t>(BinaryPrimitive::Int32) ||
           value == static_cast<std::uint8_t>(BinaryPrimitive::Single);
}

inline std::size_t PrimitiveSize(BinaryPrimitive primitive) {
    return primitive == BinaryPrimitive::Boolean ? 1 : 4;
}

inline bool IsArrayKind(BinaryKind kind) {
    return kind == BinaryKind::StringArray || kind == BinaryKind::PrimitiveArray;
}

inline bool IsClassKind(BinaryKind kind) {
    return kind == BinaryKind::SystemClass || kind == BinaryKind::Class;
}

// Whether `array` may stand where `declared` is declared: string[] and primitive arrays by kind, arrays of
// classes as a class type whose name is the element class name followed by "[]".
inline bool ArrayMatches(const BinaryType& declared, const BinaryArray& array) {
    const BinaryType& element = array.ElementType;
    switch (declared.Kind) {
        case BinaryKind::StringArray:
            return element.Kind == BinaryKind::String;
        case BinaryKind::PrimitiveArray:
            return element.Kind == BinaryKind::Primitive && element.Primitive == declared.Primitive;
        case BinaryKind::SystemClass:
        case BinaryKind::Class:
            return element.Kind == declared.Kind && declared.ClassName == element.ClassName + "[]" &&
                   declared.Library == element.Library;
        default:
            return false;
    }
}

inline bool ObjectMatches(const BinaryType& declared, const BinaryObject& object) {
    if (!IsClassKind(declared.Kind) || !object.Class) return false;
    if (object.Class->Name != declared.ClassName) return false;
    return declared.Kind == BinaryKind::SystemClass ? object.Class->Library.empty()
                                                    : object.Class->Library == declared.Library;
}

}  // namespace tako::binary_stream
