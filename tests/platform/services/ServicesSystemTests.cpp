/*
 * Drives the engine frame by frame and checks when service work takes effect: posted callbacks,
 * cloud loads and saves, and the ageing of a camera shake. The fixture resets the engine, callback
 * queue and trace, which are shared by the whole process, and registers one scene with a probe
 * component. A test that needs a cloud service installs it before Boot, then passes chosen frame
 * lengths to Frame and compares frame numbers, file contents or fades.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/services/CameraShakeInstance.h"
#include "platform/services/CloudServices.h"
#include "platform/services/FakeCloudService.h"
#include "platform/services/LocalCloudService.h"
#include "platform/services/ServiceCallbacks.h"
#include "platform/services/ServicesSystem.h"

namespace tako {
namespace {

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

std::string PhaseName() {
    return Engine::Instance().Phase() == FramePhase::BetweenFrames ? "between" : "in-frame";
}

// Asks for a callback from its Update, the way a game component calls an outside service.
class CallbackProbe : public Component {
    TAKO_COMPONENT(CallbackProbe, Component)

public:
    static void Fields(FieldList<CallbackProbe>&) {}

    // Frames 1 and 2 post and frame 3 doesn't, so three frames leave no callback waiting. The
    // frame number is captured by value, letting the callback report both when it was asked for
    // and when it ran.
    void Update() override {
        const int frame = Time::FrameCount();
        Trace().push_back("update " + std::to_string(frame));
        if (frame <= 2) {
            ServiceCallbacks::Post([frame] {
                Trace().push_back("callback of " + std::to_string(frame) + " at " + std::to_string(Time::FrameCount()) +
                                  " " + PhaseName());
            });
        }
    }
};

class ServicesSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Engine::Instance().Reset();
        ServiceCallbacks::Clear();
        ServicesSystem::Install();
        ServicesSystem::Install();  // once only
        Scenes::SetBuildList({"Probe"});
        Scenes::Register("Probe", [] { SceneObject::Create("Probe").AddComponent<CallbackProbe>(); });
        Trace().clear();
    }
    // Queued callbacks are dropped while the cloud service is still installed, so none is left
    // waiting once it has gone.
    void TearDown() override {
        Engine::Instance().Reset();
        ServiceCallbacks::Clear();
        CloudServices::Set(nullptr);
        Log::SetConsoleEnabled(true);
    }
};

TEST_F(ServicesSystemTest, CallbacksArriveBetweenFramesBeforeTimeAdvances) {
    ASSERT_TRUE(Engine::Instance().Boot());
    for (int i = 0; i < 3; ++i) Engine::Instance().Frame(0.02);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"update 1", "callback of 1 at 1 between", "update 2",
                                                 "callback of 2 at 2 between", "update 3"}));
}

TEST_F(ServicesSystemTest, CloudLoadCompletesOneFrameLaterAndAutoLoadFollowsFrameTime) {
    auto& cloud = CloudServices::Install<FakeCloudService>();
    ASSERT_TRUE(Engine::Instance().Boot());
    std::vector<int> loadedAt;
    cloud.CloudLoadComplete.AddListener([&](bool) { loadedAt.push_back(Time::FrameCount()); });
    cloud.Initialise(true, true, false);
    Engine::Instance().Frame(0.05);  // sign-in answered at the start of frame 1
    ASSERT_TRUE(cloud.IsSignedIn());
    cloud.StorageLoad();             // asked during frame 1
    Engine::Instance().Frame(0.05);
    EXPECT_EQ(loadedAt, std::vector<int>{1});  // delivered before frame 2's time advanced

    cloud.SetAutoLoadInterval(AutoLoadInterval::Every(0.5));
    // The load asked at 0.5 s completes within these 20 frames, but the one asked on the last
    // frame is still waiting, so the count is 1 + 1 = 2. One more frame delivers it, making 3.
    for (int i = 0; i < 20; ++i) Engine::Instance().Frame(0.05);  // 1 s: loads asked at 0.5 s and 1 s
    EXPECT_EQ(loadedAt.size(), 2u);
    Engine::Instance().Frame(0.05);
    EXPECT_EQ(loadedAt.size(), 3u);
    EXPECT_EQ(cloud.CallCount("StorageLoad"), 3);
}

TEST_F(ServicesSystemTest, ChangedCloudValuesAreWrittenAtCleanUp) {
    // The process id keeps test runs going on at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("tako-services-system-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    LocalCloudService::Options options;
    options.deviceDir = dir;
    options.cloudDir = dir / "account";
    auto& cloud = CloudServices::Install<LocalCloudService>(options);
    ASSERT_TRUE(Engine::Instance().Boot());
    cloud.SetInt("CurrentLevel", 4);
    // SetInt alone writes nothing; the file appears only once a frame has run.
    EXPECT_FALSE(Files::Exists(dir / "cloud-local.kv"));
    Engine::Instance().Frame(0.02);
    ASSERT_TRUE(Files::Exists(dir / "cloud-local.kv"));
    EXPECT_NE(Files::ReadAllText(dir / "cloud-local.kv").find("CurrentLevel\t4"), std::string::npos);
    // Removes the service before deleting the directory it was given.
    CloudServices::Set(nullptr);
    std::filesystem::remove_all(dir);
}

TEST_F(ServicesSystemTest, ShakeUpdateUsesTheFrameTime) {
    ASSERT_TRUE(Engine::Instance().Boot());
    Engine::Instance().Frame(0.125);
    CameraShakeInstance shake(1.0f, 2.0f, 0.5f, 0.5f);
    // Copied before either shake is updated, so both start from the same state and can be compared
    // exactly.
    CameraShakeInstance reference = shake;
    EXPECT_EQ(shake.Update(), reference.Update(0.125f));
    // 0.125 s is a quarter of the 0.5 s fade, and the second update brings the age to 0.25 s,
    // which is half.
    EXPECT_FLOAT_EQ(shake.NormalizedFade(), 0.25f);
    shake.Update();  // a second call in the same frame ages it again
    EXPECT_FLOAT_EQ(shake.NormalizedFade(), 0.5f);
}

}  // namespace
}  // namespace tako
