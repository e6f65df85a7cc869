/*
 * Pins down the binary save format from both sides: the bytes that SavedDataBinary writes, and the
 * streams it must accept or refuse. The layout tests compare the output with hand-built bytes,
 * relying on the fixed order in which object ids are handed out. The refusal tests take a real
 * stream, turn it into a generic object graph with BinaryObjectStream, change one thing and write
 * it again. Such a stream is still readable as objects but no longer describes a valid record, and
 * the answer has to be a SaveFormatError.
 */
#include <limits>

#include <gtest/gtest.h>

#include "platform/io/BinaryObjectStream.h"
#include "save/SaveFormatError.h"
#include "save/SavedDataBinary.h"
#include "save/SavedDataJson.h"
#include "SaveTestSupport.h"

namespace tako::Ostrel::SceneManagement {
namespace {

using testing::Bytes;
using testing::ExpectSameRecord;
using testing::SampleRecord;

// These names are part of the stream, so changing a character here or in the writer changes the
// file format.
const std::string Lib = "tako, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string Mscorlib = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string ListOfString = "System.Collections.Generic.List`1[[System.String" + Mscorlib + "]]";
const std::string ListOfInt32 = "System.Collections.Generic.List`1[[System.Int32" + Mscorlib + "]]";

// The stream up to the first reuse of class metadata, record by record as the format defines them.
TEST(SavedDataBinary, LayoutMatchesTheFormatByteForByte) {
    // Object ids run level by level: 1 the record, 3 its id string, 4 the enum, 5 to 9 the tables,
    // 10 to 19 their lists (keys before values), 20 to 29 the arrays of those lists, and from 30
    // on the array contents. The array of a list thus has the id of the list plus 10, even for
    // empty tables.
    SavedData data("PlayerData");
    data.IntegerDictionary.Add("0", 0);
    Bytes expected;
    // SerializationHeaderRecord: root id 1, header id -1, version 1.0.
    expected.U8(0x00).I32(1).I32(-1).I32(1).I32(0);
    // BinaryLibrary 2.
    expected.U8(0x0C).I32(2).Str(Lib);
    // ClassWithMembersAndTypes 1: the record class, seven members.
    expected.U8(0x05).I32(1).Str("Ostrel.SceneManagement.SavedData").I32(7);
    for (const char* name : {"Id", "PersistType", "IntegerDictionary", "FloatDictionary", "BooleanDictionary",
                             "StringDictionary", "Vector3Dictionary"})
        expected.Str(name);
    // All type codes come first, then the extra information of the members that need it. The
    // string has none; each class adds its name and library id.
    expected.U8(1).U8(4).U8(4).U8(4).U8(4).U8(4).U8(4);  // String, then six classes
    expected.Str("Ostrel.SceneManagement.SavedData+PersistenceType").I32(2);
    for (const char* table : {"Int", "Float", "Bool", "String", "Vector3"})
        expected.Str(std::string("Ostrel.SceneManagement.CustomSerializable") + table + "Dictionary").I32(2);
    expected.I32(2);  // library of the class
    // Member values: the id as BinaryObjectString 3, the enum inline as object 4, the tables by reference.
    expected.U8(0x06).I32(3).Str("PlayerData");
    // The enum is a value type, so its whole record stands where a reference would stand for a
    // table.
    expected.U8(0x05).I32(4).Str("Ostrel.SceneManagement.SavedData+PersistenceType").I32(1).Str("value__");
    expected.U8(0).U8(8).I32(2).I32(3);  // Primitive Int32, library 2, value 3 (ReadWrite)
    // These references point forward: the objects they name follow later in the stream.
    for (int id = 5; id <= 9; ++id) expected.U8(0x09).I32(id);
    // Object 5: the integer table, its two lists by reference.
    expected.U8(0x05).I32(5).Str("Ostrel.SceneManagement.CustomSerializableIntDictionary").I32(2);
    // The lists are system classes, which are described by their name alone; the final 2 is the
    // library of the table class itself.
    expected.Str("_keys").Str("_values").U8(3).U8(3).Str(ListOfString).Str(ListOfInt32).I32(2);
    expected.U8(0x09).I32(10).U8(0x09).I32(11);
    // Objects 6 to 9: the other tables; their classes are new, so each carries its metadata.
    const std::vector<std::uint8_t> bytes = SavedDataBinary::ToBytes(data);
    // Without this check, a shorter output would make the iterator range below run past its end.
    ASSERT_GE(bytes.size(), expected.Data.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(expected.Data.size())),
              expected.Data);

    // Object 10: List<String> as SystemClassWithMembersAndTypes: _items string[], _size, _version Int32.
    Bytes keyList;
    keyList.U8(0x04).I32(10).Str(ListOfString).I32(3).Str("_items").Str("_size").Str("_version");
    // A string array needs no extra type information, so just the two Int32 codes follow the three
    // member types. The values are the reference to array 20, size 1 and version 1.
    keyList.U8(6).U8(0).U8(0).U8(8).U8(8).U8(0x09).I32(20).I32(1).I32(1);
    // Object 11: List<Int32> with an Int32[] (PrimitiveArray) item array.
    keyList.U8(0x04).I32(11).Str(ListOfInt32).I32(3).Str("_items").Str("_size").Str("_version");
    // One 8 more than for the string list: the first gives the element type of the array, the
    // other two belong to _size and _version.
    keyList.U8(7).U8(0).U8(0).U8(8).U8(8).U8(8).U8(0x09).I32(21).I32(1).I32(1);
    // Object 12: the float table's keys reuse object 10's metadata (ClassWithId), empty list.
    keyList.U8(0x01).I32(12).I32(10).U8(0x09).I32(22).I32(0).I32(0);
    // Objects 6 to 9 lie between the prefix checked above and these lists and are not spelled out,
    // so the lists are searched for. Being one sequence, the three must stand directly after one
    // another.
    const auto at = std::search(bytes.begin(), bytes.end(), keyList.Data.begin(), keyList.Data.end());
    EXPECT_NE(at, bytes.end()) << "list records not found as expected";

    // Object 20: ArraySingleString of one BinaryObjectString; object 21: ArraySinglePrimitive Int32 [0].
    Bytes arrays;
    // The key string 30 is written inside its array, at its first use, and not after all the
    // arrays.
    arrays.U8(0x11).I32(20).I32(1).U8(0x06).I32(30).Str("0");
    arrays.U8(0x0F).I32(21).I32(1).U8(8).I32(0);
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), arrays.Data.begin(), arrays.Data.end()), bytes.end());
    EXPECT_EQ(bytes.back(), 0x0B);  // MessageEnd
}

TEST(SavedDataBinary, Vector3ValuesAreInlineStructsInAClassArray) {
    SavedData data("V");
    data.Vector3Dictionary.Add("a", Vec3(1, 2, 3));
    // A second vector is needed to show that the class description is written once and then
    // referred to.
    data.Vector3Dictionary.Add("b", Vec3(4, 5, 6));
    const std::vector<std::uint8_t> bytes = SavedDataBinary::ToBytes(data);
    // BinaryArray, single, rank 1, two elements of class tako.Vec3 in library 2, the first with its metadata,
    // the second through ClassWithId.
    Bytes expected;
    // The value array of the last table is object 29. The key strings "a" and "b" have taken 30
    // and 31, so the two vectors are 32 and 33.
    expected.U8(0x07).I32(29).U8(0).I32(1).I32(2).U8(4).Str("tako.Vec3").I32(2);
    expected.U8(0x05).I32(32).Str("tako.Vec3").I32(3).Str("x").Str("y").Str("z").U8(0).U8(0).U8(0);
    expected.U8(11).U8(11).U8(11).I32(2);
    expected.I32(std::bit_cast<std::int32_t>(1.0f)).I32(std::bit_cast<std::int32_t>(2.0f)).I32(std::bit_cast<std::int32_t>(3.0f));
    expected.U8(0x01).I32(33).I32(32);
    expected.I32(std::bit_cast<std::int32_t>(4.0f)).I32(std::bit_cast<std::int32_t>(5.0f)).I32(std::bit_cast<std::int32_t>(6.0f));
    expected.U8(0x0B);
    ASSERT_GE(bytes.size(), expected.Data.size());
    // The comparison is anchored at the end of the stream: the last table's values are the final
    // array, with MessageEnd right behind it.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - static_cast<std::ptrdiff_t>(expected.Data.size()), bytes.end()),
              expected.Data);
}

TEST(SavedDataBinary, EveryTableKindRoundTripsBitForBit) {
    SavedData data = SampleRecord();
    data.PersistType = SavedData::PersistenceType::ReadOnly;
    // A NaN with the sign bit and a payload bit set, so a replacement by the default NaN can be
    // noticed.
    const float payloadNaN = std::bit_cast<float>(0xFFC00001u);
    data.FloatDictionary.Add("nan", payloadNaN);
    data.FloatDictionary.Add("inf", std::numeric_limits<float>::infinity());
    data.Vector3Dictionary.Add("nan", Vec3(payloadNaN, -std::numeric_limits<float>::infinity(), -0.0f));
    const SavedData back = SavedDataBinary::FromBytes(SavedDataBinary::ToBytes(data));
    ExpectSameRecord(data, back);
    // ExpectSameRecord accepts any NaN for any other, so the exact bits need this check of their
    // own.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.FloatDictionary.Get("nan")), 0xFFC00001u) << "NaN payload kept";
    // With no entries at all, the five tables and their empty lists still have to be written and
    // read back.
    SavedData empty("Empty");
    ExpectSameRecord(empty, SavedDataBinary::FromBytes(SavedDataBinary::ToBytes(empty)));
}

TEST(SavedDataBinary, EveryTruncationOfARealFileIsRefused) {
    SavedData data = SampleRecord();
    // Each prefix of the stream is parsed once, so the 120000-byte text would add that many rounds
    // to the loop.
    data.StringDictionary.Remove("long");
    const std::vector<std::uint8_t> bytes = SavedDataBinary::ToBytes(data);
    // The full length is left out, being the one that has to load.
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_THROW(SavedDataBinary::FromBytes(std::span(bytes.data(), length)), SaveFormatError) << length;
}

// A stream of the right format but another object graph.
std::vector<std::uint8_t> OtherGraph(std::function<void(SavedData&)> change, std::function<void(BinaryObject&)> edit) {
    // The first callback works on the record before it is encoded, the second on the decoded
    // object graph. The second can therefore build states that a SavedData would not produce, such
    // as a null key or a wrong size.
    SavedData data("X");
    data.IntegerDictionary.Add("a", 1);
    change(data);
    BinaryObject root = BinaryObjectStream::Read(SavedDataBinary::ToBytes(data));
    edit(root);
    return BinaryObjectStream::Write(root);
}

// Members are found by position. In the record, 0 is the id, 1 the type and 2 to 6 the tables; in
// a table, 0 is the keys and 1 the values; in a list, 0 is the items, 1 the size. Member(Member(r,
// 2), 0).Members[1] is thus the size of the integer key list. std::get throws if the member is not
// a nested object.
BinaryObject& Member(BinaryObject& object, std::size_t i) { return *std::get<std::unique_ptr<BinaryObject>>(object.Members[i]); }

TEST(SavedDataBinary, StreamsOfAnotherShapeAreRefused) {
    auto nothing = [](SavedData&) {};
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"json text", [] { std::string t = SavedDataJson::ToJson(SavedData("X")); return std::vector<std::uint8_t>(t.begin(), t.end()); }()},
        {"another root class", OtherGraph(nothing, [](BinaryObject& r) {
             // The class description is held through a shared pointer, so a copy is renamed and
             // put in its place; the original stays as it was.
             auto cls = std::make_shared<BinaryClass>(*r.Class);
             cls->Name = "Other.SavedData";
             r.Class = cls;
         })},
        {"a member renamed", OtherGraph(nothing, [](BinaryObject& r) {
             auto cls = std::make_shared<BinaryClass>(*r.Class);
             cls->Members[2].Name = "Ints";
             r.Class = cls;
         })},
        {"null id", OtherGraph(nothing, [](BinaryObject& r) { r.Members[0] = std::monostate{}; })},
        {"empty id", OtherGraph(nothing, [](BinaryObject& r) { r.Members[0] = std::string(); })},
        {"null table", OtherGraph(nothing, [](BinaryObject& r) { r.Members[3] = std::monostate{}; })},
        {"size beyond items", OtherGraph(nothing, [](BinaryObject& r) { Member(Member(r, 2), 0).Members[1] = 5; })},
        {"negative size", OtherGraph(nothing, [](BinaryObject& r) { Member(Member(r, 2), 0).Members[1] = -1; })},
        {"lists differ in length", OtherGraph(nothing, [](BinaryObject& r) { Member(Member(r, 2), 1).Members[1] = 0; })},
        {"repeated key", OtherGraph([](SavedData& d) { d.IntegerDictionary.Add("b", 2); }, [](BinaryObject& r) {
             // The keys "a" and "b" become "a" and "a" while both lists keep two entries, so the
             // repetition is the only thing wrong.
             auto& items = std::get<std::unique_ptr<BinaryArray>>(Member(Member(r, 2), 0).Members[0])->Items;
             items[1] = std::string("a");
         })},
        {"null key", OtherGraph(nothing, [](BinaryObject& r) {
             std::get<std::unique_ptr<BinaryArray>>(Member(Member(r, 2), 0).Members[0])->Items[0] = std::monostate{};
         })},
        {"null vector", OtherGraph([](SavedData& d) { d.Vector3Dictionary.Add("v", {}); }, [](BinaryObject& r) {
             // Vectors are stored inline as structs, so a null in their array has no value to
             // stand for.
             std::get<std::unique_ptr<BinaryArray>>(Member(Member(r, 6), 1).Members[0])->Items[0] = std::monostate{};
         })},
    };
    // An exception of another type fails the expectation too, so errors from the lower layers must
    // not get through unconverted.
    for (const auto& c : cases) EXPECT_THROW(SavedDataBinary::FromBytes(c.bytes), SaveFormatError) << c.name;
}

TEST(SavedDataBinary, ItemsBeyondTheListSizeAreIgnored) {
    // A list whose array is longer than its size, as a list with spare capacity is stored.
    const auto bytes = OtherGraph([](SavedData& d) { d.IntegerDictionary.Add("b", 2); }, [](BinaryObject& r) {
        // Both sizes are lowered together, since lists of different length would be refused.
        Member(Member(r, 2), 0).Members[1] = 1;
        Member(Member(r, 2), 1).Members[1] = 1;
        // A null key within the size is refused, so loading succeeds only if the second slot is
        // never taken as a key.
        std::get<std::unique_ptr<BinaryArray>>(Member(Member(r, 2), 0).Members[0])->Items[1] = std::monostate{};
    });
    const SavedData data = SavedDataBinary::FromBytes(bytes);
    EXPECT_EQ(data.IntegerDictionary.GetKeys(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(data.IntegerDictionary.GetValues(), (std::vector<std::int32_t>{1}));
}

}  // namespace
}  // namespace tako::Ostrel::SceneManagement
