/*
 * Checks the keyed tables of a saved record and then the record that holds them. A table exposes
 * its keys and values as two lists in which equal positions belong together, so the tests compare
 * the lists after each kind of change to catch lost order or a value left behind. The record tests
 * cover the defaults, the entry count over all tables, the text form and the decision whether a
 * record is written.
 */
#include <gtest/gtest.h>

#include "save/SavedData.h"

namespace tako::Ostrel::SceneManagement {
namespace {

std::vector<std::string> Keys(const CustomSerializableIntDictionary& table) { return table.GetKeys(); }

TEST(CustomSerializableDictionary, AddKeepsTheOldValueAndSetKeepsThePosition) {
    CustomSerializableIntDictionary table;
    table.Add("a", 1);
    table.Add("b", 2);
    table.Add("c", 3);
    table.Add("b", 20);  // present: ignored
    EXPECT_EQ(table.Get("b"), 2);
    table.Set("a", 10);  // present: replaced in place
    table.Set("d", 4);   // missing: appended
    // Set wrote 10 into the first slot and the ignored Add left 2 in the second, so both lists
    // still follow the order in which the keys first appeared.
    EXPECT_EQ(Keys(table), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(table.GetValues(), (std::vector<std::int32_t>{10, 2, 3, 4}));
    EXPECT_EQ(table.Count(), 4);
}

TEST(CustomSerializableDictionary, RemoveClosesTheGapAndLaterAddsAppend) {
    CustomSerializableIntDictionary table;
    for (const char* key : {"a", "b", "c"}) table.Add(key, 0);
    table.Remove("b");
    // Removing an absent key does nothing and does not throw.
    table.Remove("missing");
    EXPECT_EQ(Keys(table), (std::vector<std::string>{"a", "c"}));
    // A removed key has lost its old place and comes back at the end.
    table.Add("b", 5);
    EXPECT_EQ(Keys(table), (std::vector<std::string>{"a", "c", "b"}));
    // Had Remove taken only the key and left its value, there would be four values here.
    EXPECT_EQ(table.GetValues().size(), 3u);
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_TRUE(table.GetValues().empty());
}

TEST(CustomSerializableDictionary, KeysAreExactByteStrings) {
    CustomSerializableStringDictionary table;
    table.Add("Key", "upper");
    table.Add("key", "lower");
    // This spelling takes three bytes and the composed one two. They look alike on screen but stay
    // separate keys, because no Unicode normalisation is applied.
    table.Add("e\xCC\x81", "decomposed");  // e + combining acute
    table.Add("\xC3\xA9", "composed");     // é
    EXPECT_EQ(table.Count(), 4);
    EXPECT_EQ(table.Get("key"), "lower");
    EXPECT_EQ(table.Get("\xC3\xA9"), "composed");
    EXPECT_FALSE(table.ContainsKey("KEY"));
    // The view is four bytes long including the final zero byte, so a comparison that stopped at
    // the zero would wrongly find "key".
    EXPECT_FALSE(table.ContainsKey(std::string_view("key\0", 4)));
}

TEST(CustomSerializableDictionary, GetOfAMissingKeyThrowsKeyNotFound) {
    CustomSerializableVector3Dictionary table;
    table.Add("here", Vec3(1, 2, 3));
    // A try block is used instead of EXPECT_THROW because the key carried by the exception is
    // checked as well.
    try {
        table.Get("gone");
        FAIL() << "no exception";
    } catch (const KeyNotFoundError& e) {
        EXPECT_EQ(e.Key(), "gone");
    }
    CustomSerializableBoolDictionary bools;
    // A missing flag throws too, so it cannot be mistaken for a stored false.
    EXPECT_THROW(bools.Get(""), KeyNotFoundError);
}

TEST(CustomSerializableDictionary, AssignRefusesBrokenListsAndKeepsTheTable) {
    CustomSerializableFloatDictionary table;
    table.Add("kept", 1.5f);
    // Two keys against one value; the next line repeats the key "a". Both must be rejected before
    // the table is touched, since the old entry is expected to survive.
    EXPECT_THROW(table.Assign({"a", "b"}, {1.0f}), std::invalid_argument);
    EXPECT_THROW(table.Assign({"a", "b", "a"}, {1.0f, 2.0f, 3.0f}), std::invalid_argument);
    EXPECT_EQ(table.GetKeys(), (std::vector<std::string>{"kept"}));
    table.Assign({"x", "y"}, {1.0f, 2.0f});
    EXPECT_EQ(table.Get("y"), 2.0f);
}

TEST(SavedData, NewRecordIsReadWriteWithFiveEmptyTables) {
    SavedData data("PlayerData");
    EXPECT_EQ(data.Id, "PlayerData");
    EXPECT_EQ(data.PersistType, SavedData::PersistenceType::ReadWrite);
    EXPECT_EQ(data.TotalDataCount(), 0);
    data.IntegerDictionary.Add("0", 0);
    data.FloatDictionary.Add("f", 0);
    data.BooleanDictionary.Add("b", true);
    data.StringDictionary.Add("s", "");
    data.Vector3Dictionary.Add("v", {});
    // A second vector entry makes the total 1 + 1 + 1 + 1 + 2 = 6; counting filled tables instead
    // of entries would give 5.
    data.Vector3Dictionary.Add("w", {});
    EXPECT_EQ(data.TotalDataCount(), 6);
}

TEST(SavedData, TextFormAndWhichTypesAreWritten) {
    using P = SavedData::PersistenceType;
    // The last case has no name, so its number is printed. 7 includes the bits of ReadWrite, which
    // is stored as 3, yet it is not written, so a bare bit test in IsWritten would fail here.
    const struct {
        P type;
        const char* text;
        bool written;
    } cases[] = {{P::DoNotPersist, "X DoNotPersist", false},
                 {P::ReadOnly, "X ReadOnly", false},
                 {P::WriteOnly, "X WriteOnly", true},
                 {P::ReadWrite, "X ReadWrite", true},
                 {static_cast<P>(7), "X 7", false}};
    for (const auto& c : cases) {
        SavedData data("X");
        data.PersistType = c.type;
        EXPECT_EQ(data.ToString(), c.text);
        EXPECT_EQ(data.IsWritten(), c.written) << c.text;
    }
}

}  // namespace
}  // namespace tako::Ostrel::SceneManagement
