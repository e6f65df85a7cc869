#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/PlatformRuntime.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/io/Log.h"
#include "platform/io/PlatformConfig.h"
#include "platform/io/Prefs.h"
#include "platform/services/AdServices.h"
#include "platform/services/Clock.h"
#include "platform/services/FakeAdService.h"
#include "platform/services/FakeClock.h"
#include "platform/services/ServiceCallbacks.h"
#include "stamina/StaminaTypes.h"
#include "support/TempDir.h"

namespace tako::staminatest {

// Each test gets its own preferences, a fake clock at 2026-03-01 10:00, the scriptable advertising service, and an
// engine with the stamina types, booted on a scene that `build` fills.
class StaminaFixture : public ::testing::Test {
protected:
    static constexpr const char* SceneName = "StaminaTestScene";
    // Frames of half a second: the countdown looks at the clock once a frame.
    static constexpr double FrameTime = 0.5;

    StaminaFixture() {
        Log::SetConsoleEnabled(false);
        InstallPlatformModules();
        Engine::Instance().Reset();
        RegisterStaminaTypes();
        PlatformConfig config;
        config.PersistentDir = (_temp / "data").string();
        PlatformConfig::Set(config);
        Prefs::Reload();
        Clock::SetSource(clock);
        ServiceCallbacks::Clear();
        ads = &AdServices::Install<FakeAdService>();
    }
    ~StaminaFixture() override {
        Engine::Instance().Reset();
        Scenes::Unregister(SceneName);
        ServiceCallbacks::Clear();
        AdServices::Set(nullptr);
        Clock::SetSource(nullptr);
        Prefs::Reload();
        PlatformConfig::Set({});
        Log::SetConsoleEnabled(true);
    }

    void Boot(Scenes::Builder build = [] {}) {
        Scenes::Register(SceneName, std::move(build));
        ASSERT_TRUE(Engine::Instance().Boot(SceneName));
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Engine::Instance().Frame(FrameTime);
    }
    // The stored preferences as a new run finds them.
    static void Restart() {
        Engine::Instance().Reset();
        Prefs::Save();
        Prefs::Reload();
    }

    static DateTime At(const char* text) { return *DateTime::Parse(text); }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(*DateTime::Parse("2026-03-01 10:00:00"));
    FakeAdService* ads = nullptr;
    LogCapture log;

private:
    testing::TempDir _temp{"tako-stamina"};
};

}  // namespace tako::staminatest
