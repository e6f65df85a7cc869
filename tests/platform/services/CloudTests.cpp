#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/io/PlatformConfig.h"
#include "platform/services/CloudServices.h"
#include "platform/services/CloudVariables.h"
#include "platform/services/FakeCloudService.h"
#include "platform/services/LocalCloudService.h"
#include "platform/services/ServiceCallbacks.h"

namespace tako {
namespace {

namespace fs = std::filesystem;
using Status = CloudVariables::ParseStatus;

void Write(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

std::vector<std::string> CloudFileNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& file : Files::List(dir)) names.push_back(file.filename().string());
    return names;
}

// A fresh persistent directory per test and an empty callback queue. Devices share one cloud folder and each
// has its own clock: the test's wall clock plus the device's offset.
class CloudFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        _dir =
            fs::temp_directory_path() / ("tako-cloud-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(_dir);
        fs::create_directories(_dir / "cloud");
        PlatformConfig config;
        config.PersistentDir = _dir.string();
        PlatformConfig::Set(config);
        ServiceCallbacks::Clear();
    }
    void TearDown() override {
        ServiceCallbacks::Clear();
        CloudServices::Set(nullptr);
        PlatformConfig::Set({});
        fs::remove_all(_dir);
    }

    fs::path CloudDir() const { return _dir / "cloud"; }

    std::unique_ptr<LocalCloudService> Device(const std::string& name, std::int64_t clockOffsetMs = 0) {
        LocalCloudService::Options options;
        options.deviceDir = _dir / name;
        options.cloudDir = CloudDir();
        options.wallClockMs = [this, clockOffsetMs] { return _wallMs + clockOffsetMs; };
        fs::create_directories(options.deviceDir);
        return std::make_unique<LocalCloudService>(options);
    }

    std::unique_ptr<LocalCloudService> SignedInDevice(const std::string& name, std::int64_t clockOffsetMs = 0) {
        auto device = Device(name, clockOffsetMs);
        SignedIn(*device);
        return device;
    }

    static void SignedIn(ICloudService& cloud) {
        // The last argument is false so that no load follows the sign-in. Tests can then choose
        // when to load and count loads exactly.
        cloud.Initialise(true, true, false);
        ServiceCallbacks::Drain();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(cloud.IsSignedIn());
    }

    // Loads and returns the success flag of the completion event.
    static std::optional<bool> Load(ICloudService& cloud) {
        // Three outcomes are kept apart: true, false, and empty when no event arrived within one
        // frame.
        std::optional<bool> result;
        const auto token = cloud.CloudLoadComplete.AddListener([&](bool ok) { result = ok; });
        cloud.StorageLoad();
        ServiceCallbacks::Drain();
        // The listener refers to a local variable, so it must be gone before the function returns.
        cloud.CloudLoadComplete.RemoveListener(token);
        return result;
    }

    // A file of another device in the cloud folder.
    void OtherDeviceFile(const std::string& name, const CloudVariables& values) {
        Write(CloudDir() / name, values.Serialise());
    }

    fs::path _dir;
    // Milliseconds used to stamp writes. It moves only when a test changes it, and some tests turn
    // it back.
    std::int64_t _wallMs = 1'000'000;
};

TEST(CloudVariablesTest, MergeIsLatestWriteWinsAndConverges) {
    CloudVariables local;
    CloudVariables remote;
    local.GetInt("CurrentLevel", 0);  // created by a read: stamp 0
    remote.SetInt("CurrentLevel", 9, 50);
    local.SetInt("CompletedLevel", 4, 80);  // newer than remote's
    remote.SetInt("CompletedLevel", 2, 60);
    local.SetString("Language", "fr", 70);
    remote.SetString("Language", "de", 70);  // same stamp: settled by value on both sides
    remote.SetString("PlayerSteps", "0-0.12-7", 10);
    local.Unlock("level1", 5);
    remote.Unlock("chapter1", 6);

    CloudVariables a = local;
    CloudVariables b = remote;
    EXPECT_TRUE(a.MergeFrom(remote));
    EXPECT_TRUE(b.MergeFrom(local));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetInt("CurrentLevel", 0), 9);
    EXPECT_EQ(a.GetInt("CompletedLevel", 0), 4);
    EXPECT_EQ(a.GetString("Language", ""), "fr");
    EXPECT_EQ(a.GetString("PlayerSteps", ""), "0-0.12-7");
    EXPECT_EQ(a.Unlocked(), (std::vector<std::string>{"chapter1", "level1"}));
    EXPECT_FALSE(a.MergeFrom(b));  // nothing new

    // A read of the other type gives the default and changes nothing.
    EXPECT_EQ(a.GetInt("Language", -1), -1);
    EXPECT_EQ(a.Find("Language")->text, "fr");
}

TEST(CloudVariablesTest, ClearDropsOlderWritesOnEverySideInAnyOrder) {
    CloudVariables phone;
    phone.SetInt("CurrentLevel", 9, 10);
    phone.SetString("PlayerSteps", "0-0.12-7", 30);  // written after the clear below
    phone.GetInt("CurrentChapter", 0);               // a default: not a write, so not cleared
    CloudVariables tablet;
    tablet.SetInt("CompletedLevel", 4, 12);
    tablet.ClearVariablesAt(20);
    tablet.Unlock("level1", 5);
    CloudVariables laptop;
    laptop.SetInt("CurrentLevel", 3, 25);

    const std::vector<CloudVariables> sides = {phone, tablet, laptop};
    std::vector<int> order = {0, 1, 2};
    std::optional<CloudVariables> first;
    do {
        CloudVariables merged;
        for (const int i : order) merged.MergeFrom(sides[i]);
        if (!first) first = merged;
        EXPECT_EQ(merged, *first);
    } while (std::next_permutation(order.begin(), order.end()));

    EXPECT_EQ(first->ClearedAt(), 20);
    EXPECT_EQ(first->Find("CurrentLevel")->intValue, 3);  // the laptop's write came after the clear
    EXPECT_EQ(first->Find("CompletedLevel"), nullptr);
    EXPECT_EQ(first->Find("PlayerSteps")->text, "0-0.12-7");
    EXPECT_EQ(first->Find("CurrentChapter")->stamp, 0);
    EXPECT_TRUE(first->IsUnlocked("level1"));
}

TEST(CloudVariablesTest, FileFormRoundTrips) {
    CloudVariables values;
    values.SetDevice("0123456789abcdef");
    values.ClearVariablesAt(100);
    values.SetInt("CurrentLevel", -12, 123);
    values.SetString("PlayerSteps", "0-0.12-7.12Player-9", 124);
    values.SetString("odd\tkey\\=", "line1\nline2\r\t\\end\x01", 125);
    values.SetString("Language", "zh-Hans 中文", 126);
    values.GetString("", "");  // a default, stamp 0
    values.Unlock("chapterAll", 127);
    const auto parsed = CloudVariables::Parse(values.Serialise());
    EXPECT_EQ(parsed.status, Status::Ok) << parsed.error;
    EXPECT_EQ(parsed.variables, values);
    EXPECT_EQ(CloudVariables::Parse(CloudVariables().Serialise()).status, Status::Ok);
}

TEST(CloudVariablesTest, BrokenFilesAreRefusedWhole) {
    const std::string good = "i\t5\tCurrentLevel\t3\n";
    struct Case {
        const char* what;
        std::string text;
        Status status;
    };
    const std::vector<Case> cases = {
        {"version 2", "tako-cloud 2\nd\tab-1_Z\nc\t4\n" + good + "a\t6\tlevel1\nend\t4\n", Status::Ok},
        {"version 1 with blank lines and CRLF", "tako-cloud 1\r\n\r\n" + good + "s\t6\tLanguage\tfr\r\n", Status::Ok},
        {"empty", "", Status::Damaged},
        {"no header", good, Status::Damaged},
        {"malformed header", "tako-cloud two\n", Status::Damaged},
        {"newer version", "tako-cloud 3\nwhatever may come\n", Status::Newer},
        {"no end line", "tako-cloud 2\n" + good, Status::Damaged},
        {"cut inside the end line", "tako-cloud 2\n" + good + "en", Status::Damaged},
        {"cut after the end count", "tako-cloud 2\n" + good + "end\t1", Status::Damaged},
        {"end counts a lost line", "tako-cloud 2\n" + good + "end\t2\n", Status::Damaged},
        {"line after the end", "tako-cloud 2\n" + good + "end\t1\n" + good, Status::Damaged},
        {"blank line", "tako-cloud 2\n\n" + good + "end\t2\n", Status::Damaged},
        {"bad stamp", "tako-cloud 2\ni\tx\tCurrentLevel\t3\nend\t1\n", Status::Damaged},
        {"negative stamp", "tako-cloud 2\ni\t-1\tCurrentLevel\t3\nend\t1\n", Status::Damaged},
        {"not an integer", "tako-cloud 2\ni\t5\tCurrentLevel\t3.5\nend\t1\n", Status::Damaged},
        {"integer too big", "tako-cloud 2\ni\t5\tCurrentLevel\t99999999999\nend\t1\n", Status::Damaged},
        {"bad escape", "tako-cloud 2\ns\t5\tLanguage\t\\q\nend\t1\n", Status::Damaged},
        {"raw control byte", "tako-cloud 2\ns\t5\tLanguage\tf\x01r\nend\t1\n", Status::Damaged},
        {"unknown entry", "tako-cloud 2\nq\t5\tCurrentLevel\t3\nend\t1\n", Status::Damaged},
        {"missing value", "tako-cloud 2\ni\t5\tCurrentLevel\nend\t1\n", Status::Damaged},
        {"repeated variable", "tako-cloud 2\n" + good + "s\t6\tCurrentLevel\tx\nend\t2\n", Status::Damaged},
        {"repeated achievement", "tako-cloud 2\na\t5\tlevel1\na\t6\tlevel1\nend\t2\n", Status::Damaged},
        {"device id that is a path", "tako-cloud 2\nd\t../x\nend\t1\n", Status::Damaged},
        {"two device lines", "tako-cloud 2\nd\ta\nd\tb\nend\t2\n", Status::Damaged},
        {"value older than its clear", "tako-cloud 2\nc\t9\n" + good + "end\t2\n", Status::Damaged},
        {"v1 bad line", "tako-cloud 1\n" + good + "i\t5\tCurrentChapter\tx\n", Status::Damaged},
    };
    for (const Case& c : cases) {
        const auto result = CloudVariables::Parse(c.text);
        EXPECT_EQ(result.status, c.status) << c.what << ": " << result.error;
        if (result.status != Status::Ok) {
            EXPECT_EQ(result.variables, CloudVariables()) << c.what;  // nothing of a refused file is used
            EXPECT_FALSE(result.error.empty()) << c.what;
        }
    }
}

TEST_F(CloudFixture, EventsArriveOneFrameAfterTheRequestThroughTheQueue) {
    auto cloud = Device("phone");
    std::vector<std::string> events;
    cloud->SignInFailed.AddListener([&] { events.push_back("failed"); });
    cloud->CloudLoadComplete.AddListener([&](bool ok) { events.push_back(ok ? "loaded" : "not-loaded"); });

    cloud->Initialise(true, true, true);
    EXPECT_FALSE(cloud->IsSignedIn());  // nothing happens inside the call
    EXPECT_TRUE(events.empty());
    // Work queued during a drain waits for the next one, which is why the load asked here is not
    // yet answered.
    ServiceCallbacks::Drain();  // frame 1: sign-in completes, load asked
    EXPECT_TRUE(cloud->IsSignedIn());
    EXPECT_TRUE(events.empty());
    ServiceCallbacks::Drain();  // frame 2: load completes
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});

    bool signInResult = false;
    cloud->SignIn([&](bool ok) { signInResult = ok; });
    // This load and the sign-in are queued in the same frame, so one drain answers both.
    cloud->StorageLoad();
    EXPECT_FALSE(signInResult);
    ServiceCallbacks::Drain();
    EXPECT_TRUE(signInResult);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "loaded"}));
    ServiceCallbacks::Drain();  // the load that follows the sign-in is asked one frame later
    EXPECT_EQ(events.size(), 3u);
    // An extra frame shows that the load after the sign-in happens once and does not ask for
    // another.
    ServiceCallbacks::Drain();
    EXPECT_EQ(events.size(), 3u);
}

// What start-up waits for: without automatic sign-in nothing comes until it asks for a load; a cloud folder
// that cannot be used fails the sign-in at once instead of leaving start-up to its time-outs.
TEST_F(CloudFixture, StartUpGetsAnAnswerForEveryFolder) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool autoSignIn;
        std::vector<std::string> events;
        const char* logged;  // a fragment of the one warning, or none
        bool signedIn;
    };
    const std::vector<Case> cases = {
        {"signed in", [] {}, true, {"loaded"}, nullptr, true},
        {"no automatic sign-in", [] {}, false, {}, nullptr, false},
        {"missing folder", [&] { fs::remove_all(CloudDir()); }, true, {"failed"}, "does not exist", false},
        {"a file in place of the folder",
         [&] {
             fs::remove_all(CloudDir());
             Write(CloudDir(), "x");
         },
         true,
         {"failed"},
         "is not a folder",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(CloudDir());
        fs::create_directories(CloudDir());
        fs::remove_all(_dir / "phone");
        c.prepare();
        LogCapture capture;
        auto cloud = Device("phone");
        std::vector<std::string> events;
        cloud->SignInFailed.AddListener([&] { events.push_back("failed"); });
        cloud->CloudLoadComplete.AddListener([&](bool ok) { events.push_back(ok ? "loaded" : "not-loaded"); });
        cloud->Initialise(true, c.autoSignIn, true);
        for (int frame = 0; frame < 4; ++frame) ServiceCallbacks::Drain();
        EXPECT_EQ(events, c.events);
        if (c.logged != nullptr) {
            EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
            EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, c.logged));
            // Saving still keeps the values on this machine, and says nothing more.
            cloud->SetInt("CurrentLevel", 4);
            cloud->StorageSave();
            cloud->StorageSave();
            EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
            EXPECT_EQ(Device("phone")->GetInt("CurrentLevel"), 4);
        } else {
            EXPECT_TRUE(capture.Entries().empty());
        }
        EXPECT_EQ(capture.Count(LogLevel::Error), 0);
        EXPECT_EQ(cloud->IsSignedIn(), c.signedIn);
        // A given folder is never created: a missing one is usually a share that is not there.
        EXPECT_EQ(fs::is_directory(CloudDir()), c.signedIn || c.logged == nullptr);
        // The manual load that start-up falls back on completes too.
        events.clear();
        cloud->StorageLoad();
        ServiceCallbacks::Drain();
        EXPECT_EQ(events, std::vector<std::string>{c.signedIn ? "loaded" : "not-loaded"});
    }
}

TEST_F(CloudFixture, LatestWriteWinsBetweenDevicesSharingAFolder) {
    auto phone = SignedInDevice("phone");
    auto tablet = SignedInDevice("tablet");

    // The tablet has only read the variable (default, stamp 0): the phone's saved value wins on load.
    EXPECT_EQ(tablet->GetInt("CurrentLevel"), 0);
    phone->SetInt("CurrentLevel", 5);
    phone->StorageSave();
    EXPECT_EQ(tablet->GetInt("CurrentLevel"), 0);  // not before a load
    EXPECT_EQ(Load(*tablet), true);
    EXPECT_EQ(tablet->GetInt("CurrentLevel"), 5);

    // A newer local write survives a load of an older remote value.
    _wallMs += 1000;
    tablet->SetInt("CurrentLevel", 7);
    EXPECT_EQ(Load(*tablet), true);
    EXPECT_EQ(tablet->GetInt("CurrentLevel"), 7);

    // Writes on both devices: the later one wins everywhere, whoever saves last.
    _wallMs += 1000;
    tablet->SetString("Language", "de");
    _wallMs += 1000;
    phone->SetString("Language", "fr");
    phone->StorageSave();
    tablet->StorageSave();  // the older "de" does not win over the folder's "fr"
    EXPECT_EQ(Load(*tablet), true);
    EXPECT_EQ(tablet->GetString("Language"), "fr");
    EXPECT_EQ(Load(*phone), true);
    EXPECT_EQ(phone->GetInt("CurrentLevel"), 7);

    // Each device wrote only its own file.
    const std::vector<std::string> names = CloudFileNames(CloudDir());
    ASSERT_EQ(names.size(), 2u);
    for (const auto* device : {phone.get(), tablet.get()}) {
        const auto parsed = CloudVariables::Parse(Files::ReadAllText(device->CloudFile()));
        ASSERT_EQ(parsed.status, Status::Ok);
        EXPECT_EQ("device-" + parsed.variables.Device() + ".kv", device->CloudFile().filename().string());
    }
}

TEST_F(CloudFixture, ClocksThatDifferDoNotReorderWhatADeviceHasSeen) {
    auto ahead = SignedInDevice("ahead", +5000);  // its clock runs 5 s ahead
    auto behind = SignedInDevice("behind", -2000);

    // Seen, then overwritten: the later write wins although its clock reads 7 s earlier.
    ahead->SetInt("CurrentLevel", 4);
    ahead->StorageSave();
    _wallMs += 500;
    EXPECT_EQ(Load(*behind), true);
    behind->SetInt("CurrentLevel", 5);
    behind->StorageSave();
    EXPECT_EQ(Load(*ahead), true);
    EXPECT_EQ(ahead->GetInt("CurrentLevel"), 5);

    // The same after a restart: the device copy keeps the stamps it has seen.
    _wallMs += 500;
    ahead->SetString("Language", "ja");
    ahead->StorageSave();
    EXPECT_EQ(Load(*behind), true);
    behind.reset();
    auto restarted = SignedInDevice("behind", -2000);
    restarted->SetString("Language", "th");
    restarted->StorageSave();
    EXPECT_EQ(Load(*ahead), true);
    EXPECT_EQ(ahead->GetString("Language"), "th");

    // Writes made without either device seeing the other's are ordered by their clocks: within the 7 s the
    // devices' clocks differ, the one ahead wins, and both agree on it.
    _wallMs += 1000;
    ahead->SetInt("CompletedLevel", 1);
    _wallMs += 3000;
    restarted->SetInt("CompletedLevel", 2);
    ahead->StorageSave();
    restarted->StorageSave();
    EXPECT_EQ(Load(*ahead), true);
    EXPECT_EQ(Load(*restarted), true);
    EXPECT_EQ(ahead->GetInt("CompletedLevel"), 1);
    EXPECT_EQ(restarted->GetInt("CompletedLevel"), 1);
}

TEST_F(CloudFixture, SynchroniseExchangesBothWays) {
    auto phone = SignedInDevice("phone");
    auto tablet = SignedInDevice("tablet");
    phone->SetInt("CompletedChapter", 2);
    phone->StorageSave();
    _wallMs += 10;
    tablet->SetString("PlayerSteps", "0-0");
    std::optional<bool> done;
    tablet->CloudLoadComplete.AddListener([&](bool ok) { done = ok; });
    tablet->Synchronise();
    EXPECT_FALSE(done);
    ServiceCallbacks::Drain();
    EXPECT_EQ(done, true);
    EXPECT_EQ(tablet->GetInt("CompletedChapter"), 2);
    EXPECT_EQ(Load(*phone), true);
    EXPECT_EQ(phone->GetString("PlayerSteps"), "0-0");
}

TEST_F(CloudFixture, ConflictCopiesOfSyncToolsAreRead) {
    auto phone = SignedInDevice("phone");
    phone->SetInt("CurrentLevel", 3);
    phone->StorageSave();
    // A sync tool kept the other machine's version of the same file beside it.
    CloudVariables conflicted;
    conflicted.SetInt("CurrentLevel", 8, _wallMs + 100);
    const std::string stem = phone->CloudFile().stem().string();
    OtherDeviceFile(stem + ".sync-conflict-20260101-120000-ABCDEFG.kv", conflicted);
    OtherDeviceFile(stem + " (conflicted copy 2026-01-01).kv", CloudVariables());
    Write(CloudDir() / "notes.txt", "not a cloud file, never touched");

    LogCapture capture;
    EXPECT_EQ(Load(*phone), true);
    EXPECT_EQ(phone->GetInt("CurrentLevel"), 8);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(Files::ReadAllText(CloudDir() / "notes.txt"), "not a cloud file, never touched");
}

TEST_F(CloudFixture, ResetOnOneDeviceIsNotUndoneByAnother) {
    auto phone = SignedInDevice("phone");
    auto tablet = SignedInDevice("tablet");
    phone->SetInt("CurrentLevel", 9);
    phone->Unlock("chapter1");  // reaches the folder at once
    phone->StorageSave();
    EXPECT_EQ(Load(*tablet), true);
    EXPECT_EQ(tablet->GetInt("CurrentLevel"), 9);

    _wallMs += 1000;
    phone->DeleteAll();
    EXPECT_EQ(phone->Local().Find("CurrentLevel"), nullptr);
    EXPECT_TRUE(phone->IsUnlocked("chapter1"));
    tablet->StorageSave();  // still holds the 9 it loaded before the reset

    auto fresh = SignedInDevice("fresh");
    EXPECT_EQ(Load(*fresh), true);
    EXPECT_EQ(fresh->Local().Find("CurrentLevel"), nullptr);
    EXPECT_TRUE(fresh->IsUnlocked("chapter1"));
    EXPECT_EQ(Load(*tablet), true);
    EXPECT_EQ(tablet->Local().Find("CurrentLevel"), nullptr);

    // Progress made after the reset counts again.
    _wallMs += 1000;
    tablet->SetInt("CurrentLevel", 2);
    tablet->StorageSave();
    EXPECT_EQ(Load(*phone), true);
    EXPECT_EQ(phone->GetInt("CurrentLevel"), 2);

    // Signed out, a delete empties this machine only: a load brings the folder's values back.
    phone->SignOut();
    phone->DeleteAll();
    EXPECT_EQ(phone->Local().Find("CurrentLevel"), nullptr);
    SignedIn(*phone);
    EXPECT_EQ(Load(*phone), true);
    EXPECT_EQ(phone->GetInt("CurrentLevel"), 2);
}

TEST_F(CloudFixture, DeviceCopySurvivesARestartWithItsStampsAndFile) {
    fs::path cloudFile;
    {
        auto cloud = Device("phone");
        SignedIn(*cloud);
        cloud->GetInt("CurrentChapter", 0);  // default only
        cloud->SetInt("CurrentLevel", 12);
        cloud->SetString("PlayerSteps", "0-0.12-7");
        cloud->Unlock("level1");
        cloud->StorageSave();
        cloudFile = cloud->CloudFile();
        cloud->SetInt("CompletedLevel", 3);  // written on destruction (dirty)
    }
    auto cloud = Device("phone");
    EXPECT_EQ(cloud->GetInt("CurrentLevel"), 12);
    EXPECT_EQ(cloud->GetInt("CompletedLevel"), 3);
    EXPECT_EQ(cloud->GetString("PlayerSteps"), "0-0.12-7");
    EXPECT_TRUE(cloud->IsUnlocked("level1"));
    EXPECT_EQ(cloud->Local().Find("CurrentChapter")->stamp, 0);
    EXPECT_EQ(cloud->CloudFile(), cloudFile);

    // After the restart a value written elsewhere earlier than the device's own write still loses.
    auto other = SignedInDevice("tablet", -5000);
    other->SetInt("CurrentLevel", 1);
    other->StorageSave();
    SignedIn(*cloud);
    EXPECT_EQ(Load(*cloud), true);
    EXPECT_EQ(cloud->GetInt("CurrentLevel"), 12);
    cloud->StorageSave();
    EXPECT_EQ(CloudFileNames(CloudDir()).size(), 2u);
}

TEST_F(CloudFixture, DefaultFolderIsInThePersistentDirectory) {
    LocalCloudService cloud;
    SignedIn(cloud);
    cloud.SetInt("CurrentLevel", 2);
    cloud.StorageSave();
    EXPECT_EQ(cloud.DeviceFile(), _dir / "cloud-local.kv");
    EXPECT_EQ(cloud.CloudDir(), _dir / "cloud-account");
    EXPECT_TRUE(Files::Exists(_dir / "cloud-local.kv"));
    EXPECT_TRUE(Files::Exists(cloud.CloudFile()));
    // The record store picks files by ".json"/".bin": no cloud file may look like one.
    for (const auto& file : Files::List(_dir)) {
        EXPECT_EQ(file.filename().string().find(".json"), std::string::npos);
        EXPECT_EQ(file.filename().string().find(".bin"), std::string::npos);
    }
}

// A damaged file is set aside and gives nothing, so a broken value can never overwrite good progress; the
// other files still count. A file of a newer game is used neither, and kept as it is.
TEST_F(CloudFixture, DamagedCloudFilesAreSetAsideAndNeverWinOverGoodProgress) {
    auto phone = SignedInDevice("phone");
    phone->SetInt("CurrentLevel", 12);
    phone->StorageSave();

    CloudVariables ahead;
    ahead.SetInt("CurrentLevel", 99, _wallMs + 60'000);
    ahead.SetInt("CompletedLevel", 98, _wallMs + 60'000);
    std::string cut = ahead.Serialise();
    cut.resize(cut.size() - 8);  // cut short, as by a copy that stopped
    Write(CloudDir() / "device-cut.kv", cut);
    Write(CloudDir() / "device-garbage.kv",
          "\x7f"
          "ELF\x02\x01");
    Write(CloudDir() / "device-newer.kv", "tako-cloud 9\nsomething new\n");
    CloudVariables good;
    good.SetString("Language", "de", _wallMs + 10);
    OtherDeviceFile("device-good.kv", good);

    LogCapture capture;
    EXPECT_EQ(Load(*phone), true);
    EXPECT_EQ(phone->GetInt("CurrentLevel"), 12);
    EXPECT_EQ(phone->Local().Find("CompletedLevel"), nullptr);
    EXPECT_EQ(phone->GetString("Language"), "de");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "device-cut.kv is damaged"));
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "newer than this game's"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);

    std::vector<std::string> names = CloudFileNames(CloudDir());
    std::erase(names, phone->CloudFile().filename().string());
    ASSERT_EQ(names.size(), 4u);
    EXPECT_TRUE(names[0].starts_with("device-cut.kv.corrupt-")) << names[0];
    EXPECT_EQ(Files::ReadAllText(CloudDir() / names[0]), cut);  // kept for a look, under a name never read
    EXPECT_TRUE(names[1].starts_with("device-garbage.kv.corrupt-")) << names[1];
    EXPECT_EQ(names[2], "device-good.kv");
    EXPECT_EQ(names[3], "device-newer.kv");

    // Once set aside, nothing more is said; the newer file is not reported twice.
    capture.Clear();
    EXPECT_EQ(Load(*phone), true);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(CloudFixture, DamagedDeviceCopyIsSetAsideAndTheFolderStillCounts) {
    CloudVariables saved;
    saved.SetInt("CurrentLevel", 6, _wallMs - 10);
    OtherDeviceFile("device-tablet.kv", saved);
    fs::create_directories(_dir / "phone");
    Write(_dir / "phone" / "cloud-local.kv", "garbage\x01\x02");

    LogCapture capture;
    auto cloud = Device("phone");
    EXPECT_EQ(cloud->GetInt("CurrentLevel", -1), -1);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_EQ(Files::List(_dir / "phone").size(), 1u);  // the damaged file, kept under another name
    SignedIn(*cloud);
    EXPECT_EQ(Load(*cloud), true);
    EXPECT_EQ(cloud->GetInt("CurrentLevel"), 6);
    cloud->FlushPreferences();
    EXPECT_EQ(CloudVariables::Parse(Files::ReadAllText(cloud->DeviceFile())).status, Status::Ok);
}

TEST_F(CloudFixture, UnreadableDeviceFileIsNeverOverwritten) {
    fs::create_directories(_dir / "phone");
    const fs::path file = _dir / "phone" / "cloud-local.kv";
    Write(file, "tako-cloud 2\n");
    fs::resize_file(file, 17u << 20);  // over the read limit: the read fails, the file may still matter
    LogCapture capture;
    auto cloud = Device("phone");
    cloud->SetInt("CurrentLevel", 3);
    cloud->FlushPreferences();
    EXPECT_EQ(cloud->GetInt("CurrentLevel"), 3);  // kept in memory for the run
    EXPECT_EQ(fs::file_size(file), 17u << 20);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

// Runs `scenario` in a child process without root's right to write anywhere (the tests may run as root), so
// that a folder's missing write permission holds. The child's exit code: 0 when the scenario returned no
// failures, which it prints.
int RunUnprivileged(const std::function<std::string()>& scenario) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        const std::string failures = scenario();
        if (!failures.empty()) std::cerr << failures << std::endl;
        ::_exit(failures.empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(CloudFixture, ReadOnlyFolderLoadsButKeepsSavesOnThisMachine) {
    CloudVariables other;
    other.SetInt("CurrentLevel", 7, _wallMs - 10);
    OtherDeviceFile("device-tablet.kv", other);
    fs::create_directories(_dir / "phone");
    for (const fs::path& dir : {_dir, _dir / "phone"}) fs::permissions(dir, fs::perms::all);
    fs::permissions(CloudDir(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const int exit = RunUnprivileged([&] {
        std::string failures;
        auto check = [&](bool ok, const char* what) {
            if (!ok) failures += std::string("failed: ") + what + "\n";
        };
        LogCapture capture;
        auto cloud = Device("phone");
        cloud->Initialise(true, true, false);
        ServiceCallbacks::Drain();
        check(cloud->IsSignedIn(), "signed in on a folder it can read");
        check(Load(*cloud) == true, "loaded");
        check(cloud->GetInt("CurrentLevel") == 7, "the folder's value");
        cloud->SetInt("CurrentLevel", 8);
        cloud->StorageSave();
        cloud->Unlock("level1");
        cloud->StorageSave();
        check(capture.Count(LogLevel::Error) == 1, "one error for the folder that cannot be written");
        check(capture.ContainsFragment(LogLevel::Error, "cannot be written"), "the error says why");
        check(Files::List(CloudDir()).size() == 1, "the folder unchanged");
        auto restarted = Device("phone");
        check(restarted->GetInt("CurrentLevel") == 8, "the progress kept on this machine");
        return failures;
    });
    fs::permissions(CloudDir(), fs::perms::owner_all);
    EXPECT_EQ(exit, 0);
}

// A game killed at any moment of a save leaves each file whole: the old or the new content, never a mix.
TEST_F(CloudFixture, KillDuringWritesLeavesOldOrNewFiles) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayUs(0, 30'000);
    int lastLevel = 0;
    int killedMidway = 0;
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            auto cloud = Device("phone");
            cloud->Initialise(true, true, false);
            ServiceCallbacks::Drain();
            for (int level = cloud->GetInt("CurrentLevel") + 1;; ++level) {
                // Values large enough that a write takes a while; each pairs with its level.
                cloud->SetString("PlayerSteps", std::string(200'000, static_cast<char>('a' + level % 26)));
                cloud->SetInt("CurrentLevel", level);
                cloud->StorageSave();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(20'000 + delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        LogCapture capture;
        auto cloud = Device("phone");
        const int level = cloud->GetInt("CurrentLevel");
        EXPECT_GE(level, lastLevel) << "round " << round;
        const std::string steps = cloud->GetString("PlayerSteps");
        if (level > 0) {
            EXPECT_EQ(steps, std::string(200'000, static_cast<char>('a' + level % 26))) << "round " << round;
        }
        for (const fs::path& file : Files::List(CloudDir())) {
            const auto pushed = CloudVariables::Parse(Files::ReadAllText(file));
            EXPECT_EQ(pushed.status, Status::Ok) << "round " << round << ": " << pushed.error;
        }
        killedMidway += level > lastLevel ? 1 : 0;
        lastLevel = level;
        EXPECT_EQ(capture.Count(LogLevel::Warning), 0) << "round " << round;
        EXPECT_EQ(capture.Count(LogLevel::Error), 0) << "round " << round;
    }
    EXPECT_GT(killedMidway, 0);  // the children got to write
}

TEST_F(CloudFixture, LeftoverPartialWritesInTheFolderAreRemoved) {
    Write(CloudDir() / "~write-abc123.partial", "half a file");
    auto cloud = SignedInDevice("phone");
    EXPECT_EQ(Load(*cloud), true);
    EXPECT_FALSE(fs::exists(CloudDir() / "~write-abc123.partial"));
}

TEST_F(CloudFixture, WithoutSignInOrCloudSaveLoadsReportFalseAndKeepValues) {
    auto phone = SignedInDevice("phone");
    phone->SetInt("CurrentLevel", 9);
    phone->StorageSave();

    auto tablet = Device("tablet");
    EXPECT_EQ(Load(*tablet), false);  // never signed in
    SignedIn(*tablet);
    tablet->SignOut();
    EXPECT_FALSE(tablet->IsSignedIn());
    EXPECT_EQ(Load(*tablet), false);
    EXPECT_EQ(tablet->GetInt("CurrentLevel"), 0);

    auto offline = Device("offline");
    offline->Initialise(false, true, true);  // cloud saving off: signed in, but nothing exchanged
    ServiceCallbacks::Drain();
    std::optional<bool> loaded;
    offline->CloudLoadComplete.AddListener([&](bool ok) { loaded = ok; });
    ServiceCallbacks::Drain();
    EXPECT_EQ(loaded, false);
    EXPECT_EQ(offline->GetInt("CurrentLevel"), 0);
}

TEST_F(CloudFixture, AutoLoadIntervalReloadsWhileSignedIn) {
    auto cloud = SignedInDevice("phone");
    int loads = 0;
    cloud->CloudLoadComplete.AddListener([&](bool) { ++loads; });
    cloud->SetAutoLoadInterval(AutoLoadInterval::Every(1.0));
    for (int frame = 0; frame < 60; ++frame) {
        ServiceCallbacks::Drain();
        cloud->Advance(0.05);
    }
    ServiceCallbacks::Drain();
    EXPECT_EQ(loads, 3);
    cloud->SetAutoLoadInterval(AutoLoadInterval::Disabled());
    for (int frame = 0; frame < 60; ++frame) {
        ServiceCallbacks::Drain();
        cloud->Advance(0.05);
    }
    EXPECT_EQ(loads, 3);
}

TEST_F(CloudFixture, ServiceGoneBeforeItsAnswerDeliversNothing) {
    int events = 0;
    {
        auto cloud = Device("phone");
        cloud->CloudLoadComplete.AddListener([&](bool) { ++events; });
        cloud->Initialise(true, true, true);
        // Both the sign-in and this load are still queued when the service is destroyed, so their
        // callbacks must not reach it. Two drains also leave time for a load that would follow the
        // sign-in.
        cloud->StorageLoad();
    }
    ServiceCallbacks::Drain();
    ServiceCallbacks::Drain();
    EXPECT_EQ(events, 0);
}

TEST_F(CloudFixture, FakeScriptsSignInFailureAndDelay) {
    auto& fake = CloudServices::Install<FakeCloudService>();
    EXPECT_EQ(&CloudServices::Instance(), &fake);
    fake.SetSignInResult(false);
    // An answer arrives on the third drain after its request, so the first two must bring nothing.
    fake.SetDelayFrames(3);
    std::vector<std::string> events;
    fake.SignInFailed.AddListener([&] { events.push_back("failed"); });
    fake.CloudLoadComplete.AddListener([&](bool) { events.push_back("loaded"); });
    fake.Initialise(true, true, true);
    ServiceCallbacks::Drain();
    ServiceCallbacks::Drain();
    EXPECT_TRUE(events.empty());
    ServiceCallbacks::Drain();
    EXPECT_EQ(events, std::vector<std::string>{"failed"});
    // Five drains are more than the delay of three, so a load asked after the failure would have
    // shown up by now.
    for (int i = 0; i < 5; ++i) ServiceCallbacks::Drain();
    EXPECT_EQ(events, std::vector<std::string>{"failed"});  // no load after a failed sign-in
    EXPECT_FALSE(fake.IsSignedIn());
}

TEST_F(CloudFixture, FakeScriptsCloudValuesAndLoadOutcome) {
    auto& fake = CloudServices::Install<FakeCloudService>();
    const std::int64_t old = fake.Stamp();
    fake.SetInt("CompletedLevel", 4);  // newer than `old`
    fake.SetCloudInt("CompletedLevel", 2, old);
    fake.SetCloudInt("CurrentLevel", 11);
    fake.SetCloudString("PlayerSteps", "0-0.12-7");
    fake.UnlockInCloud("spinTako");
    SignedIn(fake);

    fake.SetRemoteReachable(false);
    EXPECT_EQ(Load(fake), false);
    EXPECT_EQ(fake.GetInt("CurrentLevel"), 0);

    fake.SetRemoteReachable(true);
    EXPECT_EQ(Load(fake), true);
    EXPECT_EQ(fake.GetInt("CurrentLevel"), 11);
    EXPECT_EQ(fake.GetInt("CompletedLevel"), 4);
    EXPECT_EQ(fake.GetString("PlayerSteps"), "0-0.12-7");
    EXPECT_TRUE(fake.IsUnlocked("spinTako"));

    fake.StorageSave();
    EXPECT_EQ(fake.Remote().Find("CompletedLevel")->intValue, 4);
    EXPECT_EQ(fake.RemoteWrites(), 1);
    fake.StorageSave();  // nothing new
    EXPECT_EQ(fake.RemoteWrites(), 1);
    fake.DeleteAll();
    EXPECT_EQ(fake.Remote().Find("CurrentLevel"), nullptr);
    EXPECT_TRUE(fake.Remote().IsUnlocked("spinTako"));
    fake.ShowAchievements();
    EXPECT_EQ(fake.AchievementsShown(), 1);
    EXPECT_EQ(fake.CallCount("StorageLoad"), 2);
    EXPECT_EQ(fake.CallCount("SetInt(CompletedLevel,4)"), 1);
    EXPECT_EQ(fake.CallCount("Initialise(true,true,false)"), 1);
    EXPECT_EQ(fake.Calls().back(), "ShowAchievements");
}

}  // namespace
}  // namespace tako
