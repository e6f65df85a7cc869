/*
 * Tests that BinaryObjectStream turns object trees into bytes and back, and refuses malformed
 * input with BinaryStreamError. Small helpers build trees and compare them member by member, while
 * the Bytes builder puts together streams by hand that the writer would not produce. RichTree
 * feeds the round trip, the null-run test and the damage test, so a change to it alters what all
 * three cover. The remaining tests look at type mismatches, nesting depth and the rule that
 * references must form a tree.
 */
#include <bit>
#include <cmath>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/io/BinaryObjectStream.h"
#include "SaveTestSupport.h"

namespace tako {
namespace {

using Ostrel::SceneManagement::testing::Bytes;

using ClassPtr = std::shared_ptr<const BinaryClass>;

// The description is shared and const, so many objects of a tree can point at the same class
// without any of them changing it.
ClassPtr MakeClass(std::string name, std::string library, std::vector<BinaryMember> members, bool valueType = false) {
    return std::make_shared<const BinaryClass>(BinaryClass{std::move(name), std::move(library), std::move(members), valueType});
}

// Values are built in place because a BinaryValue can own an object or array through a unique_ptr,
// which rules out copying from an initializer list. The C++ type of an argument picks the
// alternative: 1 becomes an Int32 and 1.0f a float. The comma fold keeps the arguments in order.
template <class... Args>
std::vector<BinaryValue> Values(Args&&... args) {
    std::vector<BinaryValue> values;
    (values.emplace_back(std::forward<Args>(args)), ...);
    return values;
}

// Neither the number nor the types of the values are checked against the class here, which lets
// the writer's tests build trees that do not fit.
std::unique_ptr<BinaryObject> Object(const ClassPtr& cls, std::vector<BinaryValue> members) {
    auto object = std::make_unique<BinaryObject>();
    object->Class = cls;
    object->Members = std::move(members);
    return object;
}

std::unique_ptr<BinaryArray> Array(BinaryType element, std::vector<BinaryValue> items) {
    auto array = std::make_unique<BinaryArray>();
    array->ElementType = std::move(element);
    array->Items = std::move(items);
    return array;
}

const std::string Lib = "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Structural equality of two trees; floats bit for bit.
void ExpectSameValue(const BinaryValue& a, const BinaryValue& b, const std::string& where);

// This function and ExpectSameValue call each other down the tree, which is why the latter is
// declared first. The path in `where` grows on the way, for example to "root.points[1].x", so a
// failure names the exact member.
void ExpectSameObject(const BinaryObject& a, const BinaryObject& b, const std::string& where) {
    // An ASSERT leaves the function at once. It is needed here because the next lines dereference
    // both classes, and again for the member counts because the loop indexes both lists.
    ASSERT_TRUE(a.Class && b.Class) << where;
    EXPECT_TRUE(a.Class->SameLayout(*b.Class)) << where << ": " << a.Class->Name << " vs " << b.Class->Name;
    EXPECT_EQ(a.Class->IsValueType, b.Class->IsValueType) << where;
    ASSERT_EQ(a.Members.size(), b.Members.size()) << where;
    for (std::size_t i = 0; i < a.Members.size(); ++i)
        ExpectSameValue(a.Members[i], b.Members[i], where + "." + a.Class->Members[i].Name);
}

void ExpectSameValue(const BinaryValue& a, const BinaryValue& b, const std::string& where) {
    // The alternatives must agree before any std::get below, which would throw on a different one.
    // For a null (monostate) this is the whole comparison, so it has no branch of its own.
    ASSERT_EQ(a.index(), b.index()) << where;
    if (const auto* f = std::get_if<float>(&a)) {
        // Comparing as floats would not do: a NaN is unequal to itself, and -0.0f equals 0.0f
        // although their bits differ.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*f), std::bit_cast<std::uint32_t>(std::get<float>(b))) << where;
    } else if (const auto* o = std::get_if<std::unique_ptr<BinaryObject>>(&a)) {
        ExpectSameObject(**o, *std::get<std::unique_ptr<BinaryObject>>(b), where);
    } else if (const auto* arr = std::get_if<std::unique_ptr<BinaryArray>>(&a)) {
        const BinaryArray& other = *std::get<std::unique_ptr<BinaryArray>>(b);
        EXPECT_EQ((*arr)->ElementType, other.ElementType) << where;
        // Stops before the loop when the lengths differ, since the loop reads both lists by the
        // same index.
        ASSERT_EQ((*arr)->Items.size(), other.Items.size()) << where;
        for (std::size_t i = 0; i < other.Items.size(); ++i)
            ExpectSameValue((*arr)->Items[i], other.Items[i], where + "[" + std::to_string(i) + "]");
    } else if (const auto* s = std::get_if<std::string>(&a)) {
        EXPECT_EQ(*s, std::get<std::string>(b)) << where;
    } else if (const auto* i = std::get_if<std::int32_t>(&a)) {
        EXPECT_EQ(*i, std::get<std::int32_t>(b)) << where;
    } else if (const auto* x = std::get_if<bool>(&a)) {
        EXPECT_EQ(*x, std::get<bool>(b)) << where;
    }
}

// A tree that uses every record kind the codec knows: inline structs (one holding a reference), arrays of
// structs and of reference objects, string arrays with runs of nulls of every encoding, primitive arrays.
BinaryObject RichTree() {
    // The trailing `true` marks a value type, which makes Point and Holder inline structs; Leaf
    // leaves it out and is a reference class.
    const auto point = MakeClass("Game.Point", Lib, {{"x", BinaryType::Of(BinaryPrimitive::Single)},
                                                      {"ok", BinaryType::Of(BinaryPrimitive::Boolean)}}, true);
    const auto leaf = MakeClass("Game.Leaf", Lib, {{"name", BinaryType::String()}});
    const auto holder = MakeClass("Game.Holder", Lib, {{"leaf", BinaryType::Class("Game.Leaf", Lib)}}, true);
    // The order of these twelve members must match the order of the values given to tree.Members
    // below, because values are paired with members by position.
    const auto root = MakeClass(
        "System.Root", "",
        {{"title", BinaryType::String()},
         {"count", BinaryType::Of(BinaryPrimitive::Int32)},
         {"point", BinaryType::Class("Game.Point", Lib)},
         {"holder", BinaryType::Class("Game.Holder", Lib)},
         {"points", BinaryType::Class("Game.Point[]", Lib)},
         {"leaves", BinaryType::Class("Game.Leaf[]", Lib)},
         {"names", BinaryType::StringArray()},
         {"numbers", BinaryType::ArrayOf(BinaryPrimitive::Int32)},
         {"flags", BinaryType::ArrayOf(BinaryPrimitive::Boolean)},
         {"floats", BinaryType::ArrayOf(BinaryPrimitive::Single)},
         {"nothing", BinaryType::String()},
         {"noLeaf", BinaryType::Class("Game.Leaf", Lib)}});
    // The nulls come in runs of 1, 2, 255 and 300, each started afresh by a string in between,
    // since neighbouring runs would merge into one. 255 is the largest count that fits in one byte
    // and 300 needs the wider record.
    std::vector<BinaryValue> names;
    names.emplace_back("first");
    names.emplace_back(std::monostate{});
    names.emplace_back("");
    for (int i = 0; i < 2; ++i) names.emplace_back(std::monostate{});
    names.emplace_back("\xE4\xB8\xAD\xF0\x9F\x90\x99");
    for (int i = 0; i < 255; ++i) names.emplace_back(std::monostate{});
    names.emplace_back("x");
    for (int i = 0; i < 300; ++i) names.emplace_back(std::monostate{});
    std::vector<BinaryValue> points;
    // Gives the points (0, true), (0.5, false) and (1, true); the null added after them covers a
    // missing element in an array of structs.
    for (int i = 0; i < 3; ++i) points.emplace_back(Object(point, Values(float(i) * 0.5f, i % 2 == 0)));
    points.emplace_back(std::monostate{});
    // A NaN with extra bits set shows whether the codec carries the raw 32 bits or merely "some
    // NaN".
    const float nanWithPayload = std::bit_cast<float>(0x7FC12345u);
    BinaryObject tree;
    tree.Class = root;
    // -0.0f and the smallest denormal are here for the same reason as the NaN: any detour through
    // arithmetic or text could lose them. The integer minimum covers the sign bit.
    tree.Members = Values(
        "title", 42, Object(point, Values(-0.0f, true)),
        Object(holder, Values(Object(leaf, Values("held")))),
        Array(BinaryType::Class("Game.Point", Lib), std::move(points)),
        Array(BinaryType::Class("Game.Leaf", Lib), Values(Object(leaf, Values("a")), std::monostate{}, Object(leaf, Values(std::monostate{})))),
        Array(BinaryType::String(), std::move(names)),
        Array(BinaryType::Of(BinaryPrimitive::Int32), Values(std::numeric_limits<std::int32_t>::min(), 0, 7)),
        Array(BinaryType::Of(BinaryPrimitive::Boolean), Values(true, false)),
        Array(BinaryType::Of(BinaryPrimitive::Single), Values(nanWithPayload, std::numeric_limits<float>::denorm_min())),
        std::monostate{}, std::monostate{});
    return tree;
}

// Two checks complement each other: the tree comparison finds values lost or altered on the way,
// and the second write finds differences in the encoding that the comparison does not look at.
TEST(BinaryObjectStream, EveryRecordKindRoundTrips) {
    const BinaryObject tree = RichTree();
    const std::vector<std::uint8_t> bytes = BinaryObjectStream::Write(tree);
    const BinaryObject back = BinaryObjectStream::Read(bytes);
    ExpectSameObject(tree, back, "root");
    // Reading and writing again gives the same bytes.
    EXPECT_EQ(BinaryObjectStream::Write(back), bytes);
}

TEST(BinaryObjectStream, RunsOfNullsUseTheShortRecords) {
    const BinaryObject tree = RichTree();
    const std::vector<std::uint8_t> bytes = BinaryObjectStream::Write(tree);
    // Looks for the pattern anywhere in the stream, so it shows that such a record's bytes occur,
    // not where they stand.
    auto contains = [&](const std::vector<std::uint8_t>& needle) {
        return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
    };
    EXPECT_TRUE(contains({13, 2}));              // ObjectNullMultiple256 of 2
    EXPECT_TRUE(contains({13, 255}));            // of 255
    // The count is stored low byte first: 44 + 1 * 256 = 300.
    EXPECT_TRUE(contains({14, 44, 1, 0, 0}));    // ObjectNullMultiple of 300
    EXPECT_EQ(bytes.back(), 11);                 // MessageEnd
}

TEST(BinaryObjectStream, WriterRefusesValuesThatDoNotMatchTheirTypes) {
    const auto cls = MakeClass("C", "", {{"n", BinaryType::Of(BinaryPrimitive::Int32)}, {"s", BinaryType::String()}});
    const auto other = MakeClass("D", "", {});
    const auto value = MakeClass("V", "", {}, true);
    // Each case is a function because a BinaryObject owns its members and cannot be copied, as an
    // initializer list of objects would require. The lambdas capture the three classes by
    // reference and run while those are still in scope.
    std::vector<std::function<BinaryObject()>> cases = {
        [&] { return BinaryObject{cls, Values(1.0f, "s")}; },                    // float for Int32
        [&] { return BinaryObject{cls, Values(1)}; },                            // member missing
        [&] { return BinaryObject{cls, Values(1, 2)}; },                         // int for string
        [&] { return BinaryObject{cls, Values(1, "\xC0\x80")}; },                // overlong UTF-8
        [&] { return BinaryObject{value, {}}; },                                 // value-type root
        [&] {
            const auto holder = MakeClass("H", "", {{"c", BinaryType::SystemClass("C")}});
            return BinaryObject{holder, Values(Object(other, {}))};              // D where C is declared
        },
        [&] {
            const auto holder = MakeClass("H", "", {{"c", BinaryType::Class("C", "")}});  // class type without library
            return BinaryObject{holder, Values(std::monostate{})};
        },
        [&] {
            // The array is empty, so there is no wrong item to find; the mismatch lies in its
            // declared element type alone.
            const auto holder = MakeClass("H", "", {{"a", BinaryType::ArrayOf(BinaryPrimitive::Int32)}});
            return BinaryObject{holder, Values(Array(BinaryType::Of(BinaryPrimitive::Single), {}))};
        },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Building the tree outside the EXPECT_THROW makes sure that the expected error comes from
        // Write and not from the helpers.
        const BinaryObject object = cases[i]();
        EXPECT_THROW(BinaryObjectStream::Write(object), BinaryStreamError) << "case " << i;
    }
}

// A system class "R" with the given members and values, as the root of a stream.
Bytes Root(const std::vector<std::pair<std::string, int>>& members, const Bytes& typeInfo, const Bytes& values) {
    // The layout goes column by column: all member names, then one type byte for each, then the
    // extra type details, then the values. The closing byte is left out so that a case can append
    // further records first, which is why the cases end in U8(11) themselves.
    Bytes b;
    b.Header().U8(4).I32(1).Str("R").I32(static_cast<std::int32_t>(members.size()));
    for (const auto& m : members) b.Str(m.first);
    for (const auto& m : members) b.U8(m.second);
    b.Raw(typeInfo.Data).Raw(values.Data);
    return b;
}

TEST(BinaryObjectStream, HandMadeStreamsAreReadOrRefused) {
    const Bytes none;
    // A member value that refers to object 2. The cases using it append the array with id 2 after
    // the root, or leave it out to get a dangling reference.
    const Bytes stringArrayRef = Bytes().U8(9).I32(2);
    // Several refused streams have an accepted neighbour that differs in one detail, such as
    // "boolean 2" and "boolean 1", or the string array declared with 3 and with 2 elements when
    // two follow. That ties the refusal to the detail and not to a slip in the hand-made bytes. In
    // "nulls beyond the array" a run of 4 meets an array of 3. In "huge string array" the run and
    // the array length agree, so the size itself has to be refused.
    const struct {
        const char* name;
        Bytes bytes;
        bool ok;
    } cases[] = {
        {"minimal", Root({}, none, none).U8(11), true},
        {"empty", Bytes(), false},
        {"header only", Bytes().Header(), false},
        {"not a header", Bytes().U8(1).I32(1).I32(-1).I32(1).I32(0).U8(11), false},
        {"version 2", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).U8(11), false},
        {"no message end", Root({}, none, none), false},
        {"data after the end", Root({}, none, none).U8(11).U8(0), false},
        {"root id missing", Bytes().Header(5).U8(4).I32(1).Str("R").I32(0).U8(11), false},
        {"root is an array", Bytes().Header(1).U8(15).I32(1).I32(0).U8(8).U8(11), false},
        {"unsupported record (method call)", Root({}, none, none).U8(21).U8(11), false},
        {"unsupported record (typed primitive)", Root({}, none, none).U8(8).U8(8).I32(1).U8(11), false},
        {"top-level string", Root({}, none, none).U8(6).I32(2).Str("s").U8(11), false},
        {"object id 0", Bytes().Header(0).U8(4).I32(0).Str("R").I32(0).U8(11), false},
        {"id used twice", Root({{"s", 1}}, none, Bytes().U8(6).I32(1).Str("s")).U8(11), false},
        {"negative member count", Bytes().Header().U8(4).I32(1).Str("R").I32(-1).U8(11), false},
        {"member count beyond the data", Bytes().Header().U8(4).I32(1).Str("R").I32(1 << 30).U8(11), false},
        {"unknown member type", Root({{"m", 8}}, none, none).U8(11), false},
        {"object member type", Root({{"m", 2}}, none, Bytes().U8(10)).U8(11), false},
        {"double primitive", Root({{"m", 0}}, Bytes().U8(6), Bytes().I32(0).I32(0)).U8(11), false},
        {"boolean 2", Root({{"m", 0}}, Bytes().U8(1), Bytes().U8(2)).U8(11), false},
        {"boolean 1", Root({{"m", 0}}, Bytes().U8(1), Bytes().U8(1)).U8(11), true},
        {"string length beyond the data", Root({{"s", 1}}, none, Bytes().U8(6).I32(2).U8(0x7F)).U8(11), false},
        {"string length of six bytes", Root({{"s", 1}}, none, Bytes().U8(6).I32(2).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0)).U8(11), false},
        {"string length above 2^31", Root({{"s", 1}}, none, Bytes().U8(6).I32(2).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x0F)).U8(11), false},
        {"string not UTF-8", Root({{"s", 1}}, none, Bytes().U8(6).I32(2).Str("\xED\xA0\x80")).U8(11), false},
        {"string member holds a class", Root({{"s", 1}}, none, Bytes().U8(4).I32(2).Str("X").I32(0)).U8(11), false},
        {"unknown library", Bytes().Header().U8(5).I32(1).Str("R").I32(0).I32(7).U8(11), false},
        {"library id twice", Bytes().Header().U8(12).I32(2).Str("L").U8(12).I32(2).Str("M").U8(4).I32(1).Str("R").I32(0).U8(11), false},
        {"library then no class", Root({{"s", 1}}, none, Bytes().U8(12).I32(2).Str("L").U8(10)).U8(11), false},
        {"unknown metadata", Bytes().Header().U8(1).I32(1).I32(9).U8(11), false},
        {"reference to nothing", Root({{"a", 6}}, none, stringArrayRef).U8(11), false},
        {"string array", Root({{"a", 6}}, none, stringArrayRef).U8(17).I32(2).I32(2).U8(6).I32(3).Str("x").U8(10).U8(11), true},
        {"string array short of elements", Root({{"a", 6}}, none, stringArrayRef).U8(17).I32(2).I32(3).U8(6).I32(3).Str("x").U8(10).U8(11), false},
        {"nulls beyond the array", Root({{"a", 6}}, none, stringArrayRef).U8(17).I32(2).I32(3).U8(13).U8(4).U8(11), false},
        {"zero nulls", Root({{"a", 6}}, none, stringArrayRef).U8(17).I32(2).I32(3).U8(13).U8(0).U8(11), false},
        {"huge string array", Root({{"a", 6}}, none, stringArrayRef).U8(17).I32(2).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).U8(11), false},
        {"primitive array beyond the data", Root({{"a", 7}}, Bytes().U8(8), stringArrayRef).U8(15).I32(2).I32(1000).U8(8).I32(1).U8(11), false},
        {"primitive array of another type", Root({{"a", 7}}, Bytes().U8(8), stringArrayRef).U8(15).I32(2).I32(1).U8(11).I32(1).U8(11), false},
        {"array referenced twice", Root({{"a", 6}, {"b", 6}}, none, Bytes().U8(9).I32(2).U8(9).I32(2)).U8(17).I32(2).I32(0).U8(11), false},
        {"array not referenced", Root({}, none, none).U8(17).I32(2).I32(0).U8(11), false},
        {"rank 2 array", Root({}, none, none).U8(7).I32(2).U8(2).I32(2).I32(1).I32(1).U8(3).Str("X").U8(11), false},
        {"jagged array", Root({}, none, none).U8(7).I32(2).U8(1).I32(1).I32(0).U8(3).Str("X").U8(11), false},
        {"inline class of another name", Root({{"c", 3}}, Bytes().Str("C"), Bytes().U8(4).I32(2).Str("D").I32(0)).U8(11), false},
        {"inline class", Root({{"c", 3}}, Bytes().Str("C"), Bytes().U8(4).I32(2).Str("C").I32(0)).U8(11), true},
    };
    // Only BinaryStreamError counts as a refusal; any other exception type fails the case.
    for (const auto& c : cases) {
        if (c.ok)
            EXPECT_NO_THROW(BinaryObjectStream::Read(c.bytes.Data)) << c.name;
        else
            EXPECT_THROW(BinaryObjectStream::Read(c.bytes.Data), BinaryStreamError) << c.name;
    }
}

// A chain of `depth` objects below the root, inline (structs) or by reference.
BinaryObject Chain(int depth, bool inlineValues) {
    // One class serves every link, and its value-type flag alone decides between inline and
    // referenced nesting. The chain grows from the innermost link outwards: the first pass makes
    // the link whose next is null, and each later pass wraps the one before. Depth must be at
    // least 1, because with 0 the root would hold a null pointer where the tree expects monostate.
    const auto link = MakeClass("L", "", {{"next", BinaryType::SystemClass("L")}}, inlineValues);
    std::unique_ptr<BinaryObject> last;
    for (int i = 0; i < depth; ++i) {
        // Moving out of `last` leaves it null until the next line stores the new outer link.
        BinaryValue next = last ? BinaryValue(std::move(last)) : BinaryValue(std::monostate{});
        last = Object(link, Values(std::move(next)));
    }
    const auto root = MakeClass("Root", "", {{"next", BinaryType::SystemClass("L")}});
    return BinaryObject{root, Values(std::move(last))};
}

// Ten links pass with the default limit and forty do not. The same ten are then refused under a
// limit of 5, which shows that the argument to Read takes effect. Both kinds of nesting are tried,
// since a limit on one would not cover the other.
TEST(BinaryObjectStream, NestingIsLimited) {
    for (const bool inlineValues : {true, false}) {
        EXPECT_NO_THROW(BinaryObjectStream::Read(BinaryObjectStream::Write(Chain(10, inlineValues))));
        EXPECT_THROW(BinaryObjectStream::Read(BinaryObjectStream::Write(Chain(40, inlineValues))), BinaryStreamError);
        EXPECT_THROW(BinaryObjectStream::Read(BinaryObjectStream::Write(Chain(10, inlineValues)), {5}),
                     BinaryStreamError);
    }
}

TEST(BinaryObjectStream, ReferencesMustFormATree) {
    // Root 1 -> 2 -> 3 -> 2: a cycle below the root.
    auto link = [](std::int32_t id, std::int32_t next) {
        // One object of class L whose only member, declared as an L, refers to the object `next`.
        return Bytes().U8(4).I32(id).Str("L").I32(1).Str("next").U8(3).Str("L").U8(9).I32(next);
    };
    // Object 2 is referred to twice here, by the root and by object 3, so following the references
    // would never end.
    Bytes cycle = Bytes().Header().U8(4).I32(1).Str("Root").I32(1).Str("next").U8(3).Str("L").U8(9).I32(2);
    cycle.Raw(link(2, 3).Data).Raw(link(3, 2).Data).U8(11);
    EXPECT_THROW(BinaryObjectStream::Read(cycle.Data), BinaryStreamError);
    // Two objects that refer to each other, apart from the root.
    Bytes island = Bytes().Header().U8(4).I32(1).Str("Root").I32(0);
    // Objects 2 and 3 are each referred to exactly once, so counting references finds nothing
    // wrong; they have to be refused because the root does not reach them.
    island.Raw(link(2, 3).Data).Raw(link(3, 2).Data).U8(11);
    EXPECT_THROW(BinaryObjectStream::Read(island.Data), BinaryStreamError);
    // The root referenced from below.
    Bytes back = Bytes().Header().U8(4).I32(1).Str("L").I32(1).Str("next").U8(3).Str("L").U8(9).I32(1).U8(11);
    EXPECT_THROW(BinaryObjectStream::Read(back.Data), BinaryStreamError);
    // A reference to an object of another class than declared.
    Bytes wrong = Bytes().Header().U8(4).I32(1).Str("Root").I32(1).Str("next").U8(3).Str("L").U8(9).I32(2);
    // Object 2 exists and is referred to once, so the only thing wrong is its class, M in place of
    // the declared L.
    wrong.U8(4).I32(2).Str("M").I32(0).U8(11);
    EXPECT_THROW(BinaryObjectStream::Read(wrong.Data), BinaryStreamError);
}

// The loop stops one short of the full length, which is the valid stream. Even the longest prefix
// lacks the closing byte and must be refused.
TEST(BinaryObjectStream, EveryTruncationAndByteFlipIsHandled) {
    const std::vector<std::uint8_t> bytes = BinaryObjectStream::Write(RichTree());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const std::span<const std::uint8_t> prefix(bytes.data(), length);
        EXPECT_THROW(BinaryObjectStream::Read(prefix), BinaryStreamError) << "length " << length;
    }
    // A changed byte is either refused or read into a tree that can be written again.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The masks flip the lowest bit, the highest bit and all bits. None is zero, so the byte
        // really changes each time: 11 becomes 10, 139 and 244.
        for (const std::uint8_t flip : {0x01, 0x80, 0xFF}) {
            // Starts from the intact stream each time, so exactly one byte is wrong per attempt.
            std::vector<std::uint8_t> changed = bytes;
            changed[i] ^= flip;
            try {
                const BinaryObject tree = BinaryObjectStream::Read(changed);
                BinaryObjectStream::Write(tree);
            } catch (const BinaryStreamError&) {
            }
        }
    }
}

}  // namespace
}  // namespace tako
