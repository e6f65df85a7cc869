/*
 * Tests the store that keeps save records in memory and moves them to and from JSON files, binary
 * files and the cloud. The fixture gives each test a reset engine, a temporary data directory and
 * a fake cloud that counts its calls. Resetting the engine in the middle of a test stands for
 * restarting the game: the store goes, the files and the fake cloud stay, and the next Instance()
 * call makes a new store. Tests then compare the records, the files on disk and the number of
 * cloud calls.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/io/PlatformConfig.h"
#include "platform/services/CloudServices.h"
#include "platform/services/FakeCloudService.h"
#include "save/PersistentDataManager.h"
#include "save/SavedDataBinary.h"
#include "save/SavedDataJson.h"
#include "SaveTestSupport.h"

namespace tako::Ostrel::SceneManagement {
namespace {

namespace fs = std::filesystem;
using testing::ReadRaw;
using testing::WriteRaw;

// The id also becomes the file name, as in PlayerData.json, and the single value lets a test tell
// which source a record came from.
std::shared_ptr<SavedData> Record(const std::string& id, int value) {
    auto data = std::make_shared<SavedData>(id);
    data->IntegerDictionary.Add("value", value);
    return data;
}

class PersistentDataManagerTest : public ::testing::Test {
protected:
    // The configuration points to the temporary directory before any test asks for the store, so
    // saves land there. The directory itself is created last, because the tests list and clear it
    // directly.
    PersistentDataManagerTest() {
        Log::SetConsoleEnabled(false);
        Engine::Instance().Reset();
        PlatformConfig config;
        config.PersistentDir = (_temp / "data").string();
        PlatformConfig::Set(config);
        _cloud = &CloudServices::Install<FakeCloudService>();
        fs::create_directories(Data());
    }
    // The engine is reset first, while the cloud service and the configuration are still in place
    // for anything that is torn down with it. The temporary directory outlives this body, since
    // members are destroyed after it.
    ~PersistentDataManagerTest() override {
        Engine::Instance().Reset();
        CloudServices::Set(nullptr);
        PlatformConfig::Set({});
        Log::SetConsoleEnabled(true);
    }

    fs::path Data() const { return _temp / "data"; }
    // Empties the directory but keeps it, so a following save still finds its place.
    void ClearData() const {
        for (const auto& entry : fs::directory_iterator(Data())) fs::remove_all(entry.path());
    }
    fs::path File(const std::string& name) const { return Data() / name; }
    static void Frames(int count, double dt) {
        for (int i = 0; i < count; ++i) Engine::Instance().Frame(dt);
    }

    testing::TempDir _temp;
    // Points to the service held by CloudServices. It stays the same across engine resets and so
    // do its counts, which is why looping tests call ClearCalls for each case.
    FakeCloudService* _cloud = nullptr;
    LogCapture _log;
};

// Stands in for a game object that owns records: it names the ids it wants and keeps what it is
// given, in the order of arrival.
struct TestPersister : IDataPersister {
    std::vector<std::string> ids;
    std::vector<std::shared_ptr<SavedData>> loaded;
    void SaveData(const std::string&) override {}
    void LoadData(std::shared_ptr<SavedData> data) override { loaded.push_back(std::move(data)); }
    std::vector<std::string> GetDataIds() override { return ids; }
};

// The first Instance() call creates the object and later calls return the same one. The defaults
// matter as well: both file formats are off and the cloud is on, so tests that want files must
// switch them on.
TEST_F(PersistentDataManagerTest, InstanceCreatesOneStoreThatSurvivesSceneLoads) {
    PersistentDataManager& store = PersistentDataManager::Instance();
    EXPECT_EQ(&PersistentDataManager::Instance(), &store);
    EXPECT_EQ(store.Owner().Name(), "PersistentDataManager");
    EXPECT_EQ(store.Owner().Scene(), Scenes::Survivors());
    EXPECT_FALSE(store.IsSaveAsJSON);
    EXPECT_FALSE(store.IsSaveAsBinary);
    EXPECT_TRUE(store.IsSaveToCloud);
    EXPECT_EQ(store.saveInterval, -1);
    EXPECT_TRUE(store.Data().empty());
}

// No Instance() call comes before the component is added, so the store in the scene takes the
// role. It stays in the active scene, unlike a store that Instance() creates itself.
TEST_F(PersistentDataManagerTest, AStoreInASceneBecomesTheInstanceWithoutSurviving) {
    SceneObject& object = SceneObject::Create("SceneStore");
    PersistentDataManager& store = object.AddComponent<PersistentDataManager>();
    EXPECT_EQ(&PersistentDataManager::Instance(), &store);
    EXPECT_EQ(object.Scene(), Scenes::Active());
}

struct CountingComponent : Component {
    TAKO_COMPONENT(CountingComponent, Component)

public:
    // Static because the object that carries the component is destroyed during the test; the count
    // has to live elsewhere. It is shared by all instances, so the test sets it to zero itself.
    static inline int created = 0;
    void Created() override { ++created; }
};

TEST_F(PersistentDataManagerTest, ASecondStoreDestroysItsOwnObjectAtOnce) {
    PersistentDataManager& first = PersistentDataManager::Instance();
    // A scene's store object arrives: its components are attached, then it is activated.
    SceneObject& arriving = SceneObject::Create("ArrivingStore");
    // Made inactive before the components go on, so that both are in place when the activation
    // below sets them off in order.
    arriving.SetActive(false);
    SceneObject::Create("Child", &arriving);
    arriving.AddComponent<PersistentDataManager>();
    arriving.AddComponent<CountingComponent>();
    CountingComponent::created = 0;
    arriving.SetActive(true);
    EXPECT_EQ(CountingComponent::created, 0) << "the object is gone before its next component is created";
    // No frame has run since the activation, so the object, its child and the lookup by name must
    // all be gone without waiting for one.
    EXPECT_TRUE(arriving.IsDestroyed());
    EXPECT_EQ(SceneObject::Find("ArrivingStore"), nullptr);
    EXPECT_EQ(SceneObject::Find("Child"), nullptr);
    EXPECT_EQ(&PersistentDataManager::Instance(), &first);
    // Destroying a duplicate must not look like a shutdown; the flag turns true only when the real
    // store goes, as a later test shows.
    EXPECT_FALSE(PersistentDataManager::IsQuitting());
    Frames(1, 0.02);
    EXPECT_EQ(&PersistentDataManager::Instance(), &first);
}

TEST_F(PersistentDataManagerTest, SaveWritesTheSwitchedOnFormatsThenAsksTheCloud) {
    const struct {
        bool json, binary, cloud;
        std::vector<std::string> files;
    } cases[] = {
        {false, false, false, {}},
        {true, false, false, {"PlayerData.json"}},
        {false, true, true, {"PlayerData.bin"}},
        {true, true, true, {"PlayerData.bin", "PlayerData.json"}},
    };
    for (const auto& c : cases) {
        Engine::Instance().Reset();
        ClearData();
        _cloud->ClearCalls();
        PersistentDataManager& store = PersistentDataManager::Instance();
        store.IsSaveAsJSON = c.json;
        store.IsSaveAsBinary = c.binary;
        store.IsSaveToCloud = c.cloud;
        store.SaveToManager(Record("PlayerData", 1));
        store.Save();
        std::vector<std::string> files;
        for (const fs::path& file : Files::List(Data())) files.push_back(file.filename().string());
        // Keeps only names with .json or .bin in them, so other files in the directory do not
        // disturb the comparison. The expected lists name the binary file first, which is the
        // order the listing must give.
        std::erase_if(files, [](const std::string& name) { return name.find(".json") == std::string::npos && name.find(".bin") == std::string::npos; });
        EXPECT_EQ(files, c.files) << c.json << c.binary << c.cloud;
        EXPECT_EQ(_cloud->CallCount("StorageSave"), c.cloud ? 1 : 0);
    }
}

TEST_F(PersistentDataManagerTest, LoadReadsASourceOnlyWhenItsSwitchAndItsArgumentAreOn) {
    fs::create_directories(Data());
    // The JSON file holds 1 and the binary file 2, so the value found afterwards tells which file
    // was read last. The files are written once and serve all cases.
    WriteRaw(File("PlayerData.json"), SavedDataJson::ToJson(*Record("PlayerData", 1)));
    const auto bytes = SavedDataBinary::ToBytes(*Record("PlayerData", 2));
    // Built from an iterator pair, which keeps zero bytes that a C string would end at.
    WriteRaw(File("PlayerData.bin"), std::string(bytes.begin(), bytes.end()));
    // In the fourth case both formats are on and both are asked for: JSON puts in 1, then the
    // binary record replaces it with 2. In the fifth the binary argument is off, so 1 remains. The
    // last one asks only for the cloud, whose switch is off, so nothing is loaded and no call is
    // made.
    const struct {
        bool json, binary, cloud;        // store switches
        bool loadJson, loadBin, loadCloud;  // arguments
        int expected;                    // 0: no record
        int storageLoads;
    } cases[] = {
        {false, true, false, true, true, false, 2, 0},  // JSON switched off: no JSON read
        {false, false, true, true, true, false, 0, 0},
        {true, false, true, true, true, true, 1, 1},
        {true, true, true, true, true, false, 2, 0},    // binary read after JSON wins
        {true, true, true, true, false, true, 1, 1},
        {true, true, false, false, false, true, 0, 0},
    };
    for (const auto& c : cases) {
        Engine::Instance().Reset();
        _cloud->ClearCalls();
        PersistentDataManager& store = PersistentDataManager::Instance();
        store.IsSaveAsJSON = c.json;
        store.IsSaveAsBinary = c.binary;
        store.IsSaveToCloud = c.cloud;
        store.Load(c.loadJson, c.loadBin, c.loadCloud);
        const auto found = store.Data().find("PlayerData");
        if (c.expected == 0)
            EXPECT_EQ(found, store.Data().end());
        else
            EXPECT_EQ(found->second->IntegerDictionary.Get("value"), c.expected);
        EXPECT_EQ(_cloud->CallCount("StorageLoad"), c.storageLoads);
    }
}

TEST_F(PersistentDataManagerTest, RecordsSurviveARestartInBothFormats) {
    for (const bool binary : {false, true}) {
        Engine::Instance().Reset();
        ClearData();
        PersistentDataManager& store = PersistentDataManager::Instance();
        (binary ? store.IsSaveAsBinary : store.IsSaveAsJSON) = true;
        auto record = std::make_shared<SavedData>(testing::SampleRecord());
        store.SaveToManager(record);
        // The store holds the same object and not a copy, so this change must reach the file
        // without another SaveToManager call.
        record->IntegerDictionary.Set("CurrentLevel", 12);  // changed in place after handing it over
        store.Save();
        // A copy by value, taken before the reset, so nothing that happens to the store later can
        // alter what is expected.
        const SavedData expected = *record;

        Engine::Instance().Reset();
        PersistentDataManager& next = PersistentDataManager::Instance();
        (binary ? next.IsSaveAsBinary : next.IsSaveAsJSON) = true;
        // Both file arguments are true, but only one switch is on and ClearData removed the other
        // format's file, so each format has to restore the record by itself.
        next.Load(true, true, false);
        ASSERT_EQ(next.Data().size(), 1u);
        testing::ExpectSameRecord(expected, *next.Data().at("PersistentGameData"));
    }
}

TEST_F(PersistentDataManagerTest, SaveToManagerReplacesARecordOfTheSameId) {
    PersistentDataManager& store = PersistentDataManager::Instance();
    store.SaveToManager(Record("A", 1));
    const auto second = Record("A", 2);
    store.SaveToManager(second);
    EXPECT_EQ(store.Data().size(), 1u);
    // Compares the pointers, so the store must hold the second object itself and not merge its
    // values into the first.
    EXPECT_EQ(store.Data().at("A"), second);
}

TEST_F(PersistentDataManagerTest, LoadDataFromManagerGivesEachOwnedRecordInIdOrder) {
    PersistentDataManager& store = PersistentDataManager::Instance();
    const auto a = Record("a", 1);
    const auto b = Record("b", 2);
    store.SaveToManager(a);
    store.SaveToManager(b);
    TestPersister persister;
    // Asks in an order other than the stored one and with an unknown id. The persister gets b,
    // then a; the unknown id is passed over and no null is delivered.
    persister.ids = {"b", "missing", "a"};
    store.LoadDataFromManager(persister);
    EXPECT_EQ(persister.loaded, (std::vector<std::shared_ptr<SavedData>>{b, a}));
}

TEST_F(PersistentDataManagerTest, PersistersRegisterOnceAndUnregisteringStopsAfterTheStoreIsDestroyed) {
    PersistentDataManager& store = PersistentDataManager::Instance();
    TestPersister p, q;
    store.RegisterPersister(p);
    store.RegisterPersister(p);
    store.RegisterPersister(q);
    // Three registrations leave two entries, since the repeated one is ignored.
    EXPECT_EQ(store.DataPersisters().size(), 2u);
    store.UnregisterPersister(q);
    EXPECT_EQ(store.DataPersisters(), (std::vector<IDataPersister*>{&p}));

    Destroy(store.Owner());  // as at shutdown
    EXPECT_TRUE(PersistentDataManager::IsQuitting());
    // Once the store is destroyed, unregistering does nothing: the list still holds p, and no
    // error is logged.
    EXPECT_NO_THROW(store.UnregisterPersister(p));
    EXPECT_EQ(store.DataPersisters(), (std::vector<IDataPersister*>{&p}));
    EXPECT_EQ(_log.Count(LogLevel::Error), 0);
    // A store made afterwards starts afresh.
    PersistentDataManager& next = PersistentDataManager::Instance();
    // The new store has its own empty list, and making it clears the quitting flag set by the old
    // one.
    EXPECT_NE(&next, &store);
    EXPECT_FALSE(PersistentDataManager::IsQuitting());
    EXPECT_TRUE(next.DataPersisters().empty());
}

TEST_F(PersistentDataManagerTest, DeletingFilesLeavesTheRecordsAndOtherFiles) {
    PersistentDataManager& store = PersistentDataManager::Instance();
    store.IsSaveAsJSON = store.IsSaveAsBinary = true;
    store.SaveToManager(Record("A", 1));
    store.Save();
    // Written after the save and with another extension, to show that deleting goes by file type
    // and does not empty the directory.
    WriteRaw(File("preferences.kv"), "x");
    store.DeleteJsonSaveFiles();
    EXPECT_FALSE(fs::exists(File("A.json")));
    EXPECT_TRUE(fs::exists(File("A.bin")));
    store.DeleteBinarySaveFiles();
    EXPECT_FALSE(fs::exists(File("A.bin")));
    EXPECT_TRUE(fs::exists(File("preferences.kv")));
    EXPECT_EQ(store.Data().size(), 1u);
}

TEST_F(PersistentDataManagerTest, PeriodicSaveCopiesProgressSavesAndRepeatsWhileTheIntervalIsSet) {
    PersistentDataManager& store = PersistentDataManager::Instance();
    int copies = 0;
    // Counts into a local variable by reference, so no frame may run the routine once the test
    // body has ended.
    store.SaveLocalPersistentDataToLocalCloud = [&copies] { ++copies; };
    store.saveInterval = 2;
    store.StartRoutine(store.waitForSave(1.0f));
    // 0.25 is exact in binary, so twenty frames add up to exactly 5 s and the save due at that
    // moment is included.
    Frames(20, 0.25);  // 5 s: saves at 1, 3 and 5 s
    EXPECT_EQ(copies, 3);
    EXPECT_EQ(_cloud->CallCount("StorageSave"), 3);
    // The wait for 7 s began with the old interval, so the new value cannot call it off; it only
    // prevents the wait after that. Twelve more frames reach 8 s, past the pending save.
    store.saveInterval = -1;
    Frames(12, 0.25);  // the one pending at 7 s is the last
    EXPECT_EQ(copies, 4);
    EXPECT_EQ(_cloud->CallCount("StorageSave"), 4);
}

TEST_F(PersistentDataManagerTest, PlayerStepsFromTheCloudAreSetIntoPlayerData) {
    PersistentDataManager& store = PersistentDataManager::Instance();
    EXPECT_FALSE(store.LoadPlayerAchievementFromCloud()) << "empty cloud text";
    // Entries are separated by dots, and each is a key and a number joined by a dash: 0 gets 0, 12
    // gets 7 and 12Player gets 9.
    _cloud->SetString("PlayerSteps", "0-0.12-7.12Player-9");
    EXPECT_FALSE(store.LoadPlayerAchievementFromCloud()) << "no PlayerData record";
    auto player = std::make_shared<SavedData>("PlayerData");
    player->IntegerDictionary.Add("12", 1);
    player->IntegerDictionary.Add("99", 5);
    store.SaveToManager(player);
    EXPECT_TRUE(store.LoadPlayerAchievementFromCloud());
    // Key 12 keeps its place and changes from 1 to 7, 99 is not in the text and keeps its 5, and
    // the new keys are added at the end in the order of the text.
    EXPECT_EQ(player->IntegerDictionary.GetKeys(), (std::vector<std::string>{"12", "99", "0", "12Player"}));
    EXPECT_EQ(player->IntegerDictionary.GetValues(), (std::vector<std::int32_t>{7, 5, 0, 9}));
}

}  // namespace
}  // namespace tako::Ostrel::SceneManagement
