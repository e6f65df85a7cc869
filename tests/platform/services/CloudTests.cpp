/*
 * Checks cloud variables, which merge by write time, and the services that keep them on a device
 * and exchange them with an account. The fixture gives each test its own directory, and devices
 * made from it share an account folder and a wall clock the test moves. Requests only queue their
 * answers, so a test calls ServiceCallbacks::Drain once per simulated frame before it looks at
 * events. Data passes from one device to another when the first saves or synchronises and the
 * second loads. The last tests use the fake service, whose sign-in result, delay and cloud
 * contents are scripted.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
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

// A fresh persistent directory per test and an empty callback queue.
class CloudFixture : public ::testing::Test {
protected:
    // The configuration and the callback queue are process-wide, so both are set afresh here and
    // reset in TearDown.
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps parallel test runs apart, and the counter keeps apart the tests
        // within one process.
        _dir = fs::temp_directory_path() /
               ("tako-cloud-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        PlatformConfig config;
        config.PersistentDir = _dir.string();
        PlatformConfig::Set(config);
        ServiceCallbacks::Clear();
    }
    // Devices local to a test body are destroyed before this runs, so a write made by their
    // destructor still finds its directory. The directory is removed last for the same reason: an
    // installed service is released first.
    void TearDown() override {
        ServiceCallbacks::Clear();
        CloudServices::Set(nullptr);
        PlatformConfig::Set({});
        fs::remove_all(_dir);
    }

    // A device with its own storage on a shared account, with a wall clock the test moves.
    std::unique_ptr<LocalCloudService> Device(const std::string& name) {
        LocalCloudService::Options options;
        // The name selects the device storage, so asking for the same name again after the first
        // service is destroyed acts as a restart.
        options.deviceDir = _dir / name;
        options.accountDir = _dir / "account";
        // The clock is read through the fixture on each call, so changing _wallMs also affects
        // devices that already exist.
        options.wallClockMs = [this] { return _wallMs; };
        fs::create_directories(options.deviceDir);
        return std::make_unique<LocalCloudService>(options);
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

    fs::path _dir;
    // Milliseconds used to stamp writes. It moves only when a test changes it, and some tests turn
    // it back.
    std::int64_t _wallMs = 1'000'000;
};

TEST(CloudVariablesTest, MergeIsLatestWriteWinsAndConverges) {
    CloudVariables local;
    CloudVariables remote;
    // Stamp 0 marks a default that nobody wrote, so the remote value with stamp 50 replaces it.
    local.GetInt("CurrentLevel", 0);        // created by a read: stamp 0
    remote.SetInt("CurrentLevel", 9, 50);
    local.SetInt("CompletedLevel", 4, 80);  // newer than remote's
    remote.SetInt("CompletedLevel", 2, 60);
    local.SetString("Language", "fr", 70);
    remote.SetString("Language", "de", 70);  // same stamp: settled by value on both sides
    remote.SetString("PlayerSteps", "0-0.12-7", 10);
    local.Unlock("level1", 5);
    remote.Unlock("chapter1", 6);

    // Merging into copies lets each side take in the other's original state, as two devices would
    // if they exchanged at the same moment.
    CloudVariables a = local;
    CloudVariables b = remote;
    // The result tells whether the merge changed anything.
    EXPECT_TRUE(a.MergeFrom(remote));
    EXPECT_TRUE(b.MergeFrom(local));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetInt("CurrentLevel", 0), 9);
    EXPECT_EQ(a.GetInt("CompletedLevel", 0), 4);
    EXPECT_EQ(a.GetString("Language", ""), "fr");
    EXPECT_EQ(a.GetString("PlayerSteps", ""), "0-0.12-7");
    // Unlocks are joined from both sides, not settled by stamp, so neither side can lose one.
    EXPECT_EQ(a.Unlocked(), (std::vector<std::string>{"chapter1", "level1"}));
    EXPECT_FALSE(a.MergeFrom(b));  // nothing new

    // A read of the other type gives the default and changes nothing.
    EXPECT_EQ(a.GetInt("Language", -1), -1);
    EXPECT_EQ(a.Find("Language")->text, "fr");
}

TEST(CloudVariablesTest, TextFormRoundTripsAndSkipsDamagedLines) {
    CloudVariables values;
    values.SetInt("CurrentLevel", -12, 123);
    values.SetString("PlayerSteps", "0-0.12-7.12Player-9", 124);
    // Tabs separate fields and newlines end records, so these characters, and the backslash that
    // escapes them, must survive in keys as well as values.
    values.SetString("odd\tkey\\", "line1\nline2\r\t\\end", 125);
    values.SetString("Language", "zh-Hans 中文", 126);
    values.SetString("", "", 0);
    values.Unlock("chapterAll", 127);
    const auto parsed = CloudVariables::Parse(values.Serialise());
    EXPECT_TRUE(parsed.validHeader);
    EXPECT_EQ(parsed.badLines, 0);
    EXPECT_EQ(parsed.variables, values);

    // A line holds type, stamp, key and value. The header is accepted with a carriage return
    // before its newline, and a bad line is skipped without giving up the rest. 99999999999 is bad
    // because it does not fit a 32-bit integer.
    const std::string damaged =
        "tako-cloud 1\r\n"
        "i\t5\tgood\t3\n"
        "i\tx\tbadStamp\t3\n"
        "i\t5\tbadInt\t3.5\n"
        "i\t5\ttooBig\t99999999999\n"
        "s\t5\tbadEscape\t\\q\n"
        "s\t-1\tnegative\tv\n"
        "q\t5\tunknownType\tv\n"
        "i\t5\tmissingValue\n"
        "s\t6\ttext\tfine\n";
    const auto result = CloudVariables::Parse(damaged);
    EXPECT_TRUE(result.validHeader);
    // Seven lines fail: bad stamp, bad integer, too big, bad escape, negative stamp, unknown type
    // and missing value. "good" and "text" remain.
    EXPECT_EQ(result.badLines, 7);
    EXPECT_EQ(result.variables.Values().size(), 2u);
    // A well-formed record does not make up for a missing header.
    EXPECT_FALSE(CloudVariables::Parse("i\t5\tgood\t3\n").validHeader);
    EXPECT_FALSE(CloudVariables::Parse("").validHeader);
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

TEST_F(CloudFixture, LatestWriteWinsBetweenDevicesSharingAnAccount) {
    auto phone = Device("phone");
    auto tablet = Device("tablet");
    SignedIn(*phone);
    SignedIn(*tablet);

    // The tablet has only read the variable (default, stamp 0): the phone's saved value wins on load.
    EXPECT_EQ(tablet->GetInt("CurrentLevel"), 0);
    phone->SetInt("CurrentLevel", 5);
    phone->StorageSave();
    EXPECT_EQ(tablet->GetInt("CurrentLevel"), 0);  // not before a load
    EXPECT_EQ(Load(*tablet), true);
    EXPECT_EQ(tablet->GetInt("CurrentLevel"), 0 + 5);

    // A newer local write survives a load of an older remote value.
    _wallMs += 1000;
    tablet->SetInt("CurrentLevel", 7);
    // The account still holds 5 with the earlier stamp, so the load succeeds but leaves the newer
    // 7 in place.
    EXPECT_EQ(Load(*tablet), true);
    EXPECT_EQ(tablet->GetInt("CurrentLevel"), 7);

    // Writes on both devices: the later one wins everywhere, whoever saves last.
    _wallMs += 1000;
    tablet->SetString("Language", "de");
    _wallMs += 1000;
    phone->SetString("Language", "fr");
    phone->StorageSave();
    // Saving merges with the account, variable by variable. The tablet's 7 is therefore added
    // although its "de" loses, and the phone receives that 7 below.
    tablet->StorageSave();  // older "de" does not overwrite the remote "fr"
    EXPECT_EQ(Load(*tablet), true);
    EXPECT_EQ(tablet->GetString("Language"), "fr");
    EXPECT_EQ(Load(*phone), true);
    EXPECT_EQ(phone->GetInt("CurrentLevel"), 7);

    // A device whose clock runs behind still orders its own write after what it has seen.
    _wallMs -= 60'000;
    // The wall clock now reads 943,000, while the 7 the phone has loaded is stamped around
    // 1,001,000. The new stamp must go past those already seen, or this later write would lose to
    // the older 7.
    phone->SetInt("CurrentLevel", 8);
    phone->StorageSave();
    EXPECT_EQ(Load(*tablet), true);
    EXPECT_EQ(tablet->GetInt("CurrentLevel"), 8);
}

TEST_F(CloudFixture, SynchroniseExchangesBothWays) {
    auto phone = Device("phone");
    auto tablet = Device("tablet");
    SignedIn(*phone);
    SignedIn(*tablet);
    phone->SetInt("CompletedChapter", 2);
    phone->StorageSave();
    _wallMs += 10;
    tablet->SetString("PlayerSteps", "0-0");
    std::optional<bool> done;
    tablet->CloudLoadComplete.AddListener([&](bool ok) { done = ok; });
    // One call both fetches the phone's value and sends the tablet's own write, without a separate
    // StorageSave.
    tablet->Synchronise();
    // Empty means that no event has come yet, so the exchange is not reported inside the call.
    EXPECT_FALSE(done);
    ServiceCallbacks::Drain();
    EXPECT_EQ(done, true);
    EXPECT_EQ(tablet->GetInt("CompletedChapter"), 2);
    EXPECT_EQ(Load(*phone), true);
    EXPECT_EQ(phone->GetString("PlayerSteps"), "0-0");
}

TEST_F(CloudFixture, DeviceCopySurvivesARestartWithItsStamps) {
    {
        auto cloud = Device("phone");
        cloud->GetInt("CurrentChapter", 0);  // default only
        cloud->SetInt("CurrentLevel", 12);
        cloud->SetString("PlayerSteps", "0-0.12-7");
        cloud->Unlock("level1");
        cloud->FlushPreferences();
        EXPECT_TRUE(Files::Exists(_dir / "phone" / LocalCloudService::DeviceFileName));
        // No flush follows this write, so finding it after the restart depends on the destructor
        // saving unsaved changes.
        cloud->SetInt("CompletedLevel", 3);  // written on destruction (dirty)
    }
    auto cloud = Device("phone");
    EXPECT_EQ(cloud->GetInt("CurrentLevel"), 12);
    EXPECT_EQ(cloud->GetInt("CompletedLevel"), 3);
    EXPECT_EQ(cloud->GetString("PlayerSteps"), "0-0.12-7");
    EXPECT_TRUE(cloud->IsUnlocked("level1"));
    // The default is stored with stamp 0, so it still yields to a real write from elsewhere after
    // a restart.
    EXPECT_EQ(cloud->Local().Find("CurrentChapter")->stamp, 0);

    // After the restart a remote value written earlier than the device's own write still loses.
    auto other = Device("tablet");
    SignedIn(*other);
    // The tablet has loaded nothing, so its stamp follows the clock: 995,000 against 1,000,000 for
    // the phone's 12. If stamps were lost on restart, the 1 would win.
    _wallMs -= 5000;
    other->SetInt("CurrentLevel", 1);
    other->StorageSave();
    SignedIn(*cloud);
    EXPECT_EQ(Load(*cloud), true);
    EXPECT_EQ(cloud->GetInt("CurrentLevel"), 12);
}

TEST_F(CloudFixture, DefaultPathsAreInThePersistentDirectory) {
    // Without options, the paths come from the persistent directory that SetUp placed in the
    // configuration.
    LocalCloudService cloud;
    SignedIn(cloud);
    cloud.SetInt("CurrentLevel", 2);
    cloud.StorageSave();
    EXPECT_EQ(cloud.DeviceFile(), _dir / "cloud-local.kv");
    EXPECT_TRUE(Files::Exists(_dir / "cloud-local.kv"));
    EXPECT_TRUE(Files::Exists(_dir / "cloud-account" / "cloud-remote.kv"));
    // The record store picks files by ".json"/".bin": no cloud file may look like one.
    for (const auto& file : Files::List(_dir)) {
        // The search covers the whole name, so a file such as "x.json.tmp" would fail too.
        EXPECT_EQ(file.filename().string().find(".json"), std::string::npos);
        EXPECT_EQ(file.filename().string().find(".bin"), std::string::npos);
    }
}

TEST_F(CloudFixture, DamagedDeviceFileIsMovedAsideAndStartsEmpty) {
    fs::create_directories(_dir / "phone");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the device reads them.
    std::ofstream(_dir / "phone" / "cloud-local.kv") << "garbage\x01\x02";
    // The capture is created before the device so that warnings from reading the file are counted.
    LogCapture capture;
    auto cloud = Device("phone");
    EXPECT_EQ(cloud->GetInt("CurrentLevel", -1), -1);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_FALSE(Files::Exists(_dir / "phone" / "cloud-local.kv"));
    // Nothing has been written yet, so the one file left is the damaged one under its new name.
    EXPECT_EQ(Files::List(_dir / "phone").size(), 1u);  // the damaged file, kept under another name
}

TEST_F(CloudFixture, UnreadableDeviceFileIsNeverOverwritten) {
    fs::create_directories(_dir / "phone");
    const fs::path file = _dir / "phone" / "cloud-local.kv";
    {
        std::ofstream out(file);
        out << "tako-cloud 1\n";
    }
    // 17u << 20 is 17 MiB. The header stays valid, so it is the size that stops the read. Unlike a
    // damaged file, this one is left where it is.
    fs::resize_file(file, 17u << 20);  // over the read limit: the read fails, the file may still matter
    LogCapture capture;
    auto cloud = Device("phone");
    cloud->SetInt("CurrentLevel", 3);
    cloud->FlushPreferences();
    EXPECT_EQ(cloud->GetInt("CurrentLevel"), 3);  // kept in memory for the run
    // The size would shrink to a few bytes if the flush had replaced the file.
    EXPECT_EQ(fs::file_size(file), 17u << 20);
    // Reading and flushing together log one error, not one for each attempt.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(CloudFixture, LeftoverPartialWritesInTheAccountAreRemoved) {
    fs::create_directories(_dir / "account");
    // The name stands for a write cut off before completion; by the time a load has finished it
    // must be gone.
    std::ofstream(_dir / "account" / "~write-abc123.partial") << "half a file";
    auto cloud = Device("phone");
    SignedIn(*cloud);
    EXPECT_EQ(Load(*cloud), true);
    EXPECT_FALSE(fs::exists(_dir / "account" / "~write-abc123.partial"));
}

TEST_F(CloudFixture, WithoutSignInOrCloudSaveLoadsReportFalseAndKeepValues) {
    auto phone = Device("phone");
    SignedIn(*phone);
    phone->SetInt("CurrentLevel", 9);
    phone->StorageSave();

    auto tablet = Device("tablet");
    EXPECT_EQ(Load(*tablet), false);  // never signed in
    SignedIn(*tablet);
    // Signing out takes effect inside the call, unlike signing in, which needs a drain.
    tablet->SignOut();
    EXPECT_FALSE(tablet->IsSignedIn());
    EXPECT_EQ(Load(*tablet), false);
    // The account holds 9, but no successful load has brought it here.
    EXPECT_EQ(tablet->GetInt("CurrentLevel"), 0);

    auto offline = Device("offline");
    offline->Initialise(false, true, true);  // cloud saving off: signed in, but nothing exchanged
    ServiceCallbacks::Drain();
    std::optional<bool> loaded;
    // Adding the listener after the first drain is early enough: that drain completes the sign-in
    // and asks for the load, and the next one delivers false.
    offline->CloudLoadComplete.AddListener([&](bool ok) { loaded = ok; });
    ServiceCallbacks::Drain();
    EXPECT_EQ(loaded, false);
    EXPECT_EQ(offline->GetInt("CurrentLevel"), 0);
}

TEST_F(CloudFixture, DeleteAllClearsDeviceAndAccountButKeepsAchievements) {
    auto phone = Device("phone");
    auto tablet = Device("tablet");
    SignedIn(*phone);
    SignedIn(*tablet);
    phone->SetInt("CurrentLevel", 9);
    // The later check on another device relies on this unlock reaching the account, not just the
    // phone.
    phone->Unlock("chapter1");  // reaches the account at once
    phone->StorageSave();
    EXPECT_EQ(Load(*tablet), true);
    EXPECT_TRUE(tablet->IsUnlocked("chapter1"));

    phone->DeleteAll();
    EXPECT_EQ(phone->GetInt("CurrentLevel", 0), 0);
    EXPECT_TRUE(phone->IsUnlocked("chapter1"));
    auto fresh = Device("fresh");
    SignedIn(*fresh);
    EXPECT_EQ(Load(*fresh), true);
    // Find is used because GetInt would return the same 0 for a missing entry and for a stored
    // zero, and would create the entry as well.
    EXPECT_EQ(fresh->Local().Find("CurrentLevel"), nullptr);
    EXPECT_TRUE(fresh->IsUnlocked("chapter1"));
}

TEST_F(CloudFixture, AutoLoadIntervalReloadsWhileSignedIn) {
    auto cloud = Device("phone");
    SignedIn(*cloud);
    int loads = 0;
    cloud->CloudLoadComplete.AddListener([&](bool) { ++loads; });
    // 60 frames of 0.05 s make 3 s, so an interval of 1 s gives three loads.
    cloud->SetAutoLoadInterval(AutoLoadInterval::Every(1.0));
    for (int frame = 0; frame < 60; ++frame) {
        ServiceCallbacks::Drain();
        cloud->Advance(0.05);
    }
    // Each frame drains before it advances, so a load asked by the last Advance needs this extra
    // drain to be counted.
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
    // Taking this stamp before SetInt makes the cloud's 2 older than the local 4, so the load
    // below keeps 4.
    const std::int64_t old = fake.Stamp();
    fake.SetInt("CompletedLevel", 4);  // newer than `old`
    fake.SetCloudInt("CompletedLevel", 2, old);
    fake.SetCloudInt("CurrentLevel", 11);
    fake.SetCloudString("PlayerSteps", "0-0.12-7");
    fake.UnlockInCloud("spinTako");
    SignedIn(fake);

    fake.SetRemoteReachable(false);
    // An unreachable account still produces the completion event, but with false and with local
    // values unchanged.
    EXPECT_EQ(Load(fake), false);
    EXPECT_EQ(fake.GetInt("CurrentLevel"), 0);

    fake.SetRemoteReachable(true);
    EXPECT_EQ(Load(fake), true);
    EXPECT_EQ(fake.GetInt("CurrentLevel"), 11);
    EXPECT_EQ(fake.GetInt("CompletedLevel"), 4);
    EXPECT_EQ(fake.GetString("PlayerSteps"), "0-0.12-7");
    EXPECT_TRUE(fake.IsUnlocked("spinTako"));

    fake.StorageSave();
    // The save replaces the older 2 in the account, because the local 4 carries the later stamp.
    EXPECT_EQ(fake.Remote().Find("CompletedLevel")->intValue, 4);
    fake.ShowAchievements();
    EXPECT_EQ(fake.AchievementsShown(), 1);
    // Calls are recorded as text with their arguments and compared in that form. The two loads are
    // those made by Load, since SignedIn asks for none.
    EXPECT_EQ(fake.CallCount("StorageLoad"), 2);
    EXPECT_EQ(fake.CallCount("SetInt(CompletedLevel,4)"), 1);
    EXPECT_EQ(fake.CallCount("Initialise(true,true,false)"), 1);
    // The counting queries above are not recorded themselves, so the last entry is still this
    // call.
    EXPECT_EQ(fake.Calls().back(), "ShowAchievements");
}

}  // namespace
}  // namespace tako
