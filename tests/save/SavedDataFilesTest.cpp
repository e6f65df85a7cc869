/*
 * Checks how a map of records is saved to a directory and loaded back, as JSON and as binary.
 * Small helpers build records and maps, and the tests then compare the raw files, the loaded
 * values and the captured log. Much of it is about failure: a refused, failed or killed save must
 * leave complete files behind, and a damaged file is set aside while its previous copy takes its
 * place. Rules that hold for both formats are run in a loop over a table that pairs each format
 * with its functions.
 */
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "save/SavedDataBinary.h"
#include "save/SavedDataFiles.h"
#include "save/SavedDataJson.h"
#include "SaveTestSupport.h"

namespace tako::Ostrel::SceneManagement {
namespace {

namespace fs = std::filesystem;
using testing::FileNames;
using testing::ReadRaw;
using testing::WriteRaw;

// The single "value" entry serves two ends: it tells one save of a record from another, and it
// keeps the record from being empty, since empty records are not written.
std::shared_ptr<SavedData> Record(const std::string& id, int value,
                                  SavedData::PersistenceType type = SavedData::PersistenceType::ReadWrite) {
    auto data = std::make_shared<SavedData>(id);
    data->PersistType = type;
    data->IntegerDictionary.Add("value", value);
    return data;
}

// The key is read through the same pointer that is moved. That works because std::move is only a
// cast, and the record, with its id, lives on in the map.
void Put(SavedDataMap& map, std::shared_ptr<SavedData> data) { map.insert_or_assign(data->Id, std::move(data)); }

// Returns the bytes as a string, zero bytes included, so that they can be compared directly with a
// file's raw content.
std::string BinaryText(const SavedData& data) {
    const auto bytes = SavedDataBinary::ToBytes(data);
    return {bytes.begin(), bytes.end()};
}

class SavedDataFilesTest : public ::testing::Test {
protected:
    SavedDataFilesTest() { Log::SetConsoleEnabled(false); }
    ~SavedDataFilesTest() override { Log::SetConsoleEnabled(true); }

    // Each record goes through both formats, so one that can't be saved is logged twice. The error
    // counts in the tests rely on this.
    void SaveBoth(const SavedDataMap& map) {
        SavedDataFiles::SaveAllAsJson(map, Dir());
        SavedDataFiles::SaveAllToBinary(map, Dir());
    }
    const fs::path& Dir() const { return _dir.Path(); }
    fs::path File(const std::string& name) const { return _dir / name; }

    // A new directory for each test, so the file lists can be compared in full.
    testing::TempDir _dir;
    LogCapture _log;
};

TEST_F(SavedDataFilesTest, WritesOneFilePerRecordNamedByItsId) {
    SavedDataMap map;
    Put(map, Record("PersistentGameData", 1));
    Put(map, Record("PlayerData", 2));
    SaveBoth(map);
    EXPECT_EQ(FileNames(Dir()), (std::vector<std::string>{"PersistentGameData.bin", "PersistentGameData.json",
                                                          "PlayerData.bin", "PlayerData.json"}));
    EXPECT_EQ(ReadRaw(File("PlayerData.json")), SavedDataJson::ToJson(*map["PlayerData"]));
    EXPECT_EQ(ReadRaw(File("PlayerData.bin")), BinaryText(*map["PlayerData"]));
    EXPECT_TRUE(_log.Entries().empty());
}

TEST_F(SavedDataFilesTest, OnlyWrittenTypesWithEntriesAreSavedAndOldFilesOfEmptyRecordsStay) {
    using P = SavedData::PersistenceType;
    WriteRaw(File("Empty.json"), "old json");
    WriteRaw(File("Empty.bin"), "old bin");
    SavedDataMap map;
    // The type decides first: DoNotPersist and ReadOnly are skipped though they have entries. The
    // last record has the writable default type but no entries, and it must neither overwrite nor
    // delete the files already there.
    Put(map, Record("Never", 1, P::DoNotPersist));
    Put(map, Record("Reading", 1, P::ReadOnly));
    Put(map, Record("Writing", 1, P::WriteOnly));
    Put(map, std::make_shared<SavedData>("Empty"));
    SaveBoth(map);
    EXPECT_EQ(FileNames(Dir()), (std::vector<std::string>{"Empty.bin", "Empty.json", "Writing.bin", "Writing.json"}));
    EXPECT_EQ(ReadRaw(File("Empty.json")), "old json");
    EXPECT_EQ(ReadRaw(File("Empty.bin")), "old bin");
}

TEST_F(SavedDataFilesTest, IdsThatAreNotPlainFileNamesAreRefused) {
    // The target lies one level below the temporary directory, so that a file escaping through
    // "../" would turn up in the listing of the outer directory at the end.
    const fs::path inner = Dir() / "data";
    fs::create_directories(inner);
    // Besides separators and control characters, two dots are refused anywhere, even inside
    // "x..y", and so is the empty id.
    for (const char* id : {"../escape", "a/b", "a\\b", "..", "x..y", "tab\there", "nul\x01", "del\x7F", ""}) {
        SavedDataMap map;
        Put(map, Record(id, 1));
        _log.Clear();
        SavedDataFiles::SaveAllAsJson(map, inner);
        SavedDataFiles::SaveAllToBinary(map, inner);
        EXPECT_EQ(_log.Count(LogLevel::Error), 2) << id;
        EXPECT_TRUE(_log.ContainsFragment(LogLevel::Error, "cannot be used as a file name")) << id;
    }
    EXPECT_TRUE(FileNames(inner).empty());
    EXPECT_EQ(FileNames(Dir()), (std::vector<std::string>{"data"}));
    // Spaces, dashes and multi-byte UTF-8 characters are allowed; the refusals above don't extend
    // to bytes beyond ASCII.
    EXPECT_TRUE(SavedDataFiles::IsValidRecordId("Level 1-2 \xE4\xB8\xAD PersistentGameData"));
}

TEST_F(SavedDataFilesTest, ReadingTakesTheIdFromInsideTheFileAndReplacesRecords) {
    // The file's name and the id inside it differ on purpose, to show which of them becomes the
    // key in the map.
    WriteRaw(File("SomeName.json"), SavedDataJson::ToJson(*Record("PlayerData", 5)));
    SavedDataMap map;
    const auto old = Record("PlayerData", 1);
    Put(map, old);
    Put(map, Record("Untouched", 9));
    SavedDataFiles::LoadAllFromJson(map, Dir());
    EXPECT_FALSE(map.contains("SomeName"));
    ASSERT_TRUE(map.contains("PlayerData"));
    // Loading puts a new object into the map instead of filling the old one, so whoever still
    // holds the old pointer keeps the old values.
    EXPECT_NE(map["PlayerData"], old);
    EXPECT_EQ(map["PlayerData"]->IntegerDictionary.Get("value"), 5);
    EXPECT_EQ(map["Untouched"]->IntegerDictionary.Get("value"), 9);
    EXPECT_EQ(old->IntegerDictionary.Get("value"), 1) << "the old record object is not changed";
}

TEST_F(SavedDataFilesTest, ReadingTakesEveryTypeAndBinaryReadAfterJsonWins) {
    // The persistence type limits writing only: records marked DoNotPersist and ReadOnly are still
    // read. Both files carry the same id, so whichever format is loaded last stays in the map.
    WriteRaw(File("A.json"), SavedDataJson::ToJson(*Record("A", 1, SavedData::PersistenceType::DoNotPersist)));
    WriteRaw(File("A.bin"), BinaryText(*Record("A", 2, SavedData::PersistenceType::ReadOnly)));
    SavedDataMap map;
    SavedDataFiles::LoadAllFromJson(map, Dir());
    EXPECT_EQ(map["A"]->IntegerDictionary.Get("value"), 1);
    EXPECT_EQ(map["A"]->PersistType, SavedData::PersistenceType::DoNotPersist);
    SavedDataFiles::LoadAllFromBinary(map, Dir());
    EXPECT_EQ(map["A"]->IntegerDictionary.Get("value"), 2);
    EXPECT_EQ(map["A"]->PersistType, SavedData::PersistenceType::ReadOnly);
}

TEST_F(SavedDataFilesTest, DamagedFilesAreSetAsideLoggedAndTheOthersRead) {
    const std::string good = SavedDataJson::ToJson(*Record("Good", 1));
    const std::string goodBin = BinaryText(*Record("GoodBin", 2));
    // Each case breaks its file in a different way and names a part of the reason that must be
    // logged. Shape.json, for example, is valid JSON but has one key and no value, and Text.bin
    // holds good JSON under the wrong extension.
    const struct {
        const char* file;
        std::string content;
        const char* reason;
    } cases[] = {
        {"Broken.json", "{\"Id\":\"Broken\",", "not valid JSON"},
        {"Shape.json", R"({"Id":"Shape","IntegerDictionary":{"_keys":["a"],"_values":[]}})", "differ in number"},
        {"NoId.json", R"({"PersistType":3})", "no id"},
        {"Escape.json", R"({"Id":"../../x"})", "cannot be a file name"},
        {"Huge.json", std::string(SavedDataFiles::MaxFileBytes + 1, ' '), "too large"},
        {"Cut.bin", goodBin.substr(0, goodBin.size() / 2), "unexpected end of data"},
        {"Text.bin", good, "not a binary object stream"},
        {"Empty.bin", "", "unexpected end of data"},
    };
    WriteRaw(File("Good.json"), good);
    WriteRaw(File("GoodBin.bin"), goodBin);
    for (const auto& c : cases) WriteRaw(File(c.file), c.content);
    SavedDataMap map;
    SavedDataFiles::LoadAllFromJson(map, Dir());
    SavedDataFiles::LoadAllFromBinary(map, Dir());
    EXPECT_EQ(map.size(), 2u);
    EXPECT_TRUE(map.contains("Good") && map.contains("GoodBin"));
    const std::vector<std::string> names = FileNames(Dir());
    for (const auto& c : cases) {
        EXPECT_FALSE(fs::exists(File(c.file))) << c.file;
        // The quoted file name and the reason must stand in the same error entry; otherwise the
        // reason logged for another file could satisfy the check.
        bool logged = false;
        for (const LogEntry& entry : _log.Entries())
            logged |= entry.level == LogLevel::Error && entry.text.find(std::string("\"") + c.file + "\"") != std::string::npos &&
                      entry.text.find(c.reason) != std::string::npos;
        EXPECT_TRUE(logged) << c.file;
    }
    // Two good files and eight damaged ones make ten names, so the damaged files were renamed and
    // not deleted.
    EXPECT_EQ(names.size(), 2u + std::size(cases));
    for (const std::string& name : names) {
        if (name == "Good.json" || name == "GoodBin.bin") continue;
        // A set-aside name must not contain either extension, or the next load would take the file
        // for a record again.
        EXPECT_EQ(name.find(".json"), std::string::npos) << name;
        EXPECT_EQ(name.find(".bin"), std::string::npos) << name;
    }
    // The set-aside files are not picked up again.
    _log.Clear();
    SavedDataFiles::LoadAllFromJson(map, Dir());
    SavedDataFiles::LoadAllFromBinary(map, Dir());
    EXPECT_EQ(_log.Count(LogLevel::Error), 0);
}

TEST_F(SavedDataFilesTest, AFailedWriteKeepsTheOldFileAndTheOtherRecordsAreStillWritten) {
    SavedDataMap map;
    Put(map, Record("A", 1));
    Put(map, Record("B", 1));
    Put(map, Record("C", 1));
    SaveBoth(map);
    const std::string oldJson = ReadRaw(File("B.json"));
    const std::string oldBin = ReadRaw(File("B.bin"));
    for (const char* id : {"A", "B", "C"}) map[id]->IntegerDictionary.Set("value", 2);
    // The three records now cover the outcomes: A can be saved, B fails while it is being encoded,
    // and C fails at the end, when its finished file is to take the target's name.
    map["B"]->StringDictionary.Add("bad", "\xFF not UTF-8");  // cannot be encoded in either format
    // C's targets are directories now: the final rename fails.
    fs::remove(File("C.json"));
    fs::remove(File("C.bin"));
    fs::create_directory(File("C.json"));
    fs::create_directory(File("C.bin"));
    SaveBoth(map);
    EXPECT_EQ(ReadRaw(File("B.json")), oldJson);
    EXPECT_EQ(ReadRaw(File("B.bin")), oldBin);
    EXPECT_EQ(SavedDataJson::FromJson(ReadRaw(File("A.json"))).IntegerDictionary.Get("value"), 2);
    const std::string aBin = ReadRaw(File("A.bin"));
    EXPECT_EQ(SavedDataBinary::FromBytes(std::vector<std::uint8_t>(aBin.begin(), aBin.end())).IntegerDictionary.Get("value"), 2);
    // A save that did not happen is an error in either format.
    EXPECT_EQ(_log.Count(LogLevel::Error), 4);
    // B and C each fail once in each format, which makes the four errors; each of them must name
    // its file.
    for (const char* name : {"\"B.json\"", "\"C.json\"", "\"B.bin\"", "\"C.bin\""})
        EXPECT_TRUE(_log.ContainsFragment(LogLevel::Error, name)) << name;
    // A save that fails at the last step has already written its temporary file and must remove it
    // again.
    for (const std::string& name : FileNames(Dir())) EXPECT_FALSE(Files::IsPartialWriteName(name)) << name;
}

TEST_F(SavedDataFilesTest, ASaveKilledAtAnyMomentLeavesCompleteFiles) {
    // The fixed seed repeats the same sequence of waiting times in each run. Where in a save the
    // kill lands still depends on the machine.
    std::mt19937 random(1234);
    for (int round = 0; round < 12; ++round) {
        // The child tells the parent once its first saves are complete, so that every kill lands amid later saves
        // however slow the machine is.
        int saved[2];
        ASSERT_EQ(::pipe(saved), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child stays in its endless loop until it is killed, so it never returns into the
        // test framework and never runs the fixture's destructor, which belongs to the parent.
        // What it logs goes to its own copy of the capture.
        if (child == 0) {
            ::close(saved[0]);
            SavedDataMap map;
            Put(map, Record("PersistentGameData", 0));
            Put(map, Record("PlayerData", 0));
            for (int value = 1;; ++value) {
                for (auto& [id, data] : map) {
                    data->IntegerDictionary.Set("value", value);
                    // The text's length follows from the value, 5003 giving 3 characters for
                    // instance, so a record put together from two different saves would give
                    // itself away.
                    data->StringDictionary.Set("padding", std::string(static_cast<std::size_t>(value % 5000), 'p'));
                }
                SavedDataFiles::SaveAllAsJson(map, Dir());
                SavedDataFiles::SaveAllToBinary(map, Dir());
                if (value == 1) {
                    const char done = 1;
                    (void)!::write(saved[1], &done, 1);
                    ::close(saved[1]);
                }
            }
        }
        ::close(saved[1]);
        // The read blocks until the child has finished its first round. If the child dies before
        // that, the pipe closes and the read returns 0, so the test fails instead of hanging. The
        // parent must have closed its own writing end for this.
        char done = 0;
        ASSERT_EQ(::read(saved[0], &done, 1), 1) << "round " << round;
        ::close(saved[0]);
        ::usleep(2000 + random() % 20000);
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure that it is gone before the files are read, and leaves
        // no zombie process behind.
        int status = 0;
        ::waitpid(child, &status, 0);
        SavedDataMap loaded;
        SavedDataFiles::LoadAllFromJson(loaded, Dir());
        SavedDataFiles::LoadAllFromBinary(loaded, Dir());
        // A file cut off by the kill would be set aside with an error, so no errors means that
        // each file was complete.
        EXPECT_EQ(_log.Count(LogLevel::Error), 0) << "round " << round;
        EXPECT_EQ(loaded.size(), 2u) << "round " << round;
        for (const auto& [id, data] : loaded) {
            // Each record is checked only against itself. The kill may land between two files, so
            // the two records may come from different rounds of saving.
            const int value = data->IntegerDictionary.Get("value");
            EXPECT_EQ(data->StringDictionary.Get("padding").size(), static_cast<std::size_t>(value % 5000));
        }
        // All rounds share one directory, so what the kill left behind is cleared before the next
        // child starts.
        Files::CleanLeftovers(Dir());
    }
}

// Both formats, for the tests that hold for each.
struct FormatCase {
    const char* name;
    // Includes the dot. Names of previous copies use the extension without it, which is why one
    // test skips the first character.
    const char* extension;
    void (*save)(const SavedDataMap&, const fs::path&);
    void (*load)(SavedDataMap&, const fs::path&);
    // Gives exactly what the format writes to a file, so it can be used both to predict a file's
    // content and to measure its size.
    std::string (*content)(const SavedData&);
};

const FormatCase Formats[] = {
    {"json", ".json", SavedDataFiles::SaveAllAsJson, SavedDataFiles::LoadAllFromJson,
     [](const SavedData& data) { return SavedDataJson::ToJson(data); }},
    {"binary", ".bin", SavedDataFiles::SaveAllToBinary, SavedDataFiles::LoadAllFromBinary, BinaryText},
};

// Pads the record's "padding" text until its file content is exactly `size` bytes.
void PadTo(SavedData& data, std::size_t size, std::string (*content)(const SavedData&)) {
    // Starts from an empty text, so that padding from an earlier call doesn't count.
    data.StringDictionary.Set("padding", "");
    // One step may miss, because the encoding around the text can grow with its length, so the
    // size is measured again after each change. With a target of 100 and 60 bytes when empty, the
    // text becomes 40 long; if that gives 101, the next try is 40 + 100 - 101 = 39.
    for (int tries = 0; tries < 8; ++tries) {
        const std::size_t now = content(data).size();
        if (now == size) return;
        const std::size_t length = data.StringDictionary.Get("padding").size();
        data.StringDictionary.Set("padding", std::string(length + size - now, 'p'));
    }
    // FAIL returns from this function only. The calling test is marked as failed but carries on
    // with the record as it is.
    FAIL() << "cannot pad to " << size << " bytes";
}

TEST_F(SavedDataFilesTest, ARecordOverTheReadLimitIsRefusedAndTheLastSaveStays) {
    for (const FormatCase& format : Formats) {
        testing::TempDir dir;
        SavedDataMap map;
        Put(map, Record("PlayerData", 1));
        Put(map, Record("Other", 1));
        format.save(map, dir.Path());
        const fs::path file = dir / (std::string("PlayerData") + format.extension);

        // Exactly at the limit is written and reads back.
        map["PlayerData"]->IntegerDictionary.Set("value", 2);
        // The value is set before the padding, because the content must not change once it has
        // been measured.
        PadTo(*map["PlayerData"], SavedDataFiles::MaxFileBytes, format.content);
        _log.Clear();
        format.save(map, dir.Path());
        EXPECT_EQ(_log.Count(LogLevel::Error), 0) << format.name;
        SavedDataMap loaded;
        format.load(loaded, dir.Path());
        ASSERT_TRUE(loaded.contains("PlayerData")) << format.name;
        EXPECT_EQ(loaded["PlayerData"]->IntegerDictionary.Get("value"), 2) << format.name;
        // The accepted save is the reference for the next step: the refused one must leave these
        // bytes untouched.
        const std::string atLimit = ReadRaw(file);

        // One byte more is refused; the other record is still written.
        map["PlayerData"]->IntegerDictionary.Set("value", 3);
        PadTo(*map["PlayerData"], SavedDataFiles::MaxFileBytes + 1, format.content);
        // The second record changes as well, so that its new value, 3, proves that the save went
        // on past the refused one.
        map["Other"]->IntegerDictionary.Set("value", 3);
        _log.Clear();
        format.save(map, dir.Path());
        EXPECT_EQ(ReadRaw(file), atLimit) << format.name;
        EXPECT_EQ(_log.Count(LogLevel::Error), 1) << format.name;
        const std::string quotedName = std::string(1, '"').append(file.filename().string()).append(1, '"');
        EXPECT_TRUE(_log.ContainsFragment(LogLevel::Error, quotedName)) << format.name;
        EXPECT_TRUE(_log.ContainsFragment(LogLevel::Error, std::to_string(SavedDataFiles::MaxFileBytes + 1) +
                                                               " bytes, over the limit of " +
                                                               std::to_string(SavedDataFiles::MaxFileBytes)))
            << format.name;
        loaded.clear();
        format.load(loaded, dir.Path());
        // The file still holds 2 from the save at the limit, although the record in memory has
        // moved on to 3.
        EXPECT_EQ(loaded["PlayerData"]->IntegerDictionary.Get("value"), 2) << format.name;
        EXPECT_EQ(loaded["Other"]->IntegerDictionary.Get("value"), 3) << format.name;
    }
}

TEST_F(SavedDataFilesTest, EachSaveKeepsTheFileItReplacesAsThePreviousCopy) {
    for (const FormatCase& format : Formats) {
        testing::TempDir dir;
        SavedDataMap map;
        Put(map, Record("PlayerData", 1));
        format.save(map, dir.Path());
        const std::string name = std::string("PlayerData") + format.extension;
        // Adding 1 to the extension skips its dot, which gives "PlayerData~json.previous" for
        // JSON. Without ".json" in the name the loader doesn't take the copy for a record.
        const std::string previousName = std::string("PlayerData~") + (format.extension + 1) + ".previous";
        EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{name}) << "nothing to keep yet";
        std::string before = ReadRaw(dir / name);
        // Two further saves are needed: after the second the copy must hold 2 and no longer 1, so
        // there is one copy that moves along and not a growing row of them.
        for (int value = 2; value <= 3; ++value) {
            map["PlayerData"]->IntegerDictionary.Set("value", value);
            format.save(map, dir.Path());
            EXPECT_EQ(FileNames(dir.Path()), (std::vector<std::string>{name, previousName})) << format.name;
            EXPECT_EQ(ReadRaw(dir / previousName), before) << format.name << " " << value;
            EXPECT_EQ(ReadRaw(dir / name), format.content(*map["PlayerData"])) << format.name;
            before = ReadRaw(dir / name);
        }
        // The previous copy is not read as a record.
        SavedDataMap loaded;
        format.load(loaded, dir.Path());
        EXPECT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded["PlayerData"]->IntegerDictionary.Get("value"), 3) << format.name;
    }
    EXPECT_EQ(_log.Count(LogLevel::Error) + _log.Count(LogLevel::Warning), 0);
}

// A way to spoil a file. It gets the good content, so that a case can cut it short or ignore it
// and return something else.
struct DamageCase {
    const char* name;
    std::string (*damage)(const std::string& good);
};

TEST_F(SavedDataFilesTest, AnUnreadableFileGivesWayToItsPreviousCopyWhichIsPutBack) {
    const DamageCase damages[] = {
        {"cut short", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"garbage", [](const std::string&) { return std::string("\x01\x02garbage"); }},
        {"over the read limit", [](const std::string&) { return std::string(SavedDataFiles::MaxFileBytes + 1, '{'); }},
    };
    for (const FormatCase& format : Formats) {
        for (const DamageCase& damage : damages) {
            const std::string label = std::string(format.name) + ", " + damage.name;
            testing::TempDir dir;
            SavedDataMap map;
            Put(map, Record("PlayerData", 1));
            format.save(map, dir.Path());
            // After the second save the file holds 2 and its previous copy 1, so a loaded 1 can
            // only have come from the copy.
            map["PlayerData"]->IntegerDictionary.Set("value", 2);
            format.save(map, dir.Path());
            const fs::path file = dir / (std::string("PlayerData") + format.extension);
            // Must be read before the load, which moves the copy back into the file's place.
            const std::string previousContent = ReadRaw(Files::PreviousCopyPath(file));
            const std::string damaged = damage.damage(ReadRaw(file));
            WriteRaw(file, damaged);

            _log.Clear();
            SavedDataMap loaded;
            format.load(loaded, dir.Path());
            ASSERT_TRUE(loaded.contains("PlayerData")) << label;
            EXPECT_EQ(loaded["PlayerData"]->IntegerDictionary.Get("value"), 1) << label;
            EXPECT_EQ(_log.Count(LogLevel::Error), 1) << label;
            EXPECT_TRUE(_log.ContainsFragment(LogLevel::Error, "kept aside as")) << label;
            EXPECT_TRUE(_log.ContainsFragment(LogLevel::Warning, "loaded its previous copy")) << label;
            // The damaged file is kept aside, the previous copy is back in place.
            EXPECT_EQ(ReadRaw(file), previousContent) << label;
            // The set-aside name has a changing part, so the file is found by its marker and by
            // having exactly the damaged content.
            bool keptAside = false;
            for (const std::string& name : FileNames(dir.Path()))
                keptAside |= name.find(".corrupt-") != std::string::npos && ReadRaw(dir / name) == damaged;
            EXPECT_TRUE(keptAside) << label;

            // The next start reads the file again without a word.
            _log.Clear();
            loaded.clear();
            format.load(loaded, dir.Path());
            EXPECT_EQ(loaded["PlayerData"]->IntegerDictionary.Get("value"), 1) << label;
            EXPECT_TRUE(_log.Entries().empty()) << label;
        }
    }
}

TEST_F(SavedDataFilesTest, WithoutAReadablePreviousCopyTheRecordStartsAfreshAndTheBadCopyGoes) {
    for (const FormatCase& format : Formats) {
        testing::TempDir dir;
        const fs::path file = dir / (std::string("PlayerData") + format.extension);
        // Both files are written by hand, without a save, so there is no good version to fall back
        // on.
        WriteRaw(file, "damaged");
        WriteRaw(Files::PreviousCopyPath(file), "damaged too");
        _log.Clear();
        SavedDataMap loaded;
        format.load(loaded, dir.Path());
        EXPECT_TRUE(loaded.empty()) << format.name;
        // One error is for the file itself and one for its copy, which is reported as unreadable
        // too.
        EXPECT_EQ(_log.Count(LogLevel::Error), 2) << format.name;
        EXPECT_TRUE(_log.ContainsFragment(LogLevel::Error, "is unreadable too")) << format.name;
        EXPECT_FALSE(Files::Exists(file)) << format.name;

        // The first save of the fresh record has nothing to keep, and the unreadable copy is not kept as if
        // it came before it.
        SavedDataMap map;
        Put(map, Record("PlayerData", 7));
        format.save(map, dir.Path());
        EXPECT_FALSE(Files::Exists(Files::PreviousCopyPath(file))) << format.name;
        // This damages the only file there is. If the old bad copy had survived, the load would
        // try it now; instead the record is simply absent.
        WriteRaw(file, "damaged again");
        loaded.clear();
        format.load(loaded, dir.Path());
        EXPECT_TRUE(loaded.empty()) << format.name;
    }
}

TEST_F(SavedDataFilesTest, DeletingMatchesFileNamesOnly) {
    // The directory's own name contains both markers; only record files may go.
    const fs::path dir = Dir() / "saves.json.bin";
    fs::create_directories(dir);
    // Previous copies go with their format, also those whose file is gone already.
    for (const char* name : {"A.json", "B.json", "A.bin", "preferences.kv", "A~json.corrupt-20260101-000000",
                             "A~json.previous", "Orphan~json.previous", "A~bin.previous"})
        WriteRaw(dir / name, "x");
    // Removes four of the eight: the two .json files and the two JSON previous copies, including
    // the orphan. The set-aside JSON file stays, since it is neither a record nor a previous copy.
    SavedDataFiles::DeleteFiles(dir, SavedDataFiles::JsonExtension);
    EXPECT_EQ(FileNames(dir), (std::vector<std::string>{"A.bin", "A~bin.previous", "A~json.corrupt-20260101-000000",
                                                        "preferences.kv"}));
    // Takes A.bin and its previous copy, and leaves the set-aside file and the preferences, which
    // belong to neither format.
    SavedDataFiles::DeleteFiles(dir, SavedDataFiles::BinaryExtension);
    EXPECT_EQ(FileNames(dir), (std::vector<std::string>{"A~json.corrupt-20260101-000000", "preferences.kv"}));
    // Loading from it reads nothing and sets nothing aside.
    SavedDataMap map;
    SavedDataFiles::LoadAllFromJson(map, dir);
    SavedDataFiles::LoadAllFromBinary(map, dir);
    EXPECT_TRUE(map.empty());
    // The same two files are still there, so loading has neither renamed nor removed them.
    EXPECT_EQ(FileNames(dir).size(), 2u);
}

}  // namespace
}  // namespace tako::Ostrel::SceneManagement
