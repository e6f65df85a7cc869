#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/PlatformRuntime.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "support/FreshGame.h"
#include "support/TempDir.h"

namespace tako::testing {

// For tests that play the shipped levels headless: the platform and the game installed over the shipped content,
// with the data folder in a temporary folder made once per suite (the runtime installs it once per process), and
// the start scene "LevelStart", which leaves a fresh game's records; load a level from there.
template <class Base = ::testing::Test>
class ShippedLevels : public Base {
protected:
    static constexpr const char* StartScene = "LevelStart";

    static void SetUpTestSuite() { _dir = std::make_unique<TempDir>("tako-shipped-levels"); }
    static void TearDownTestSuite() { _dir.reset(); }

    void SetUp() override {
        RuntimeOptions runtime;
        runtime.contentDir = TAKO_CONTENT_DIR;
        runtime.dataDir = (*_dir / "data").string();
        ASSERT_TRUE(InstallRuntime(runtime));
        RegisterFreshGameScene(StartScene);
    }
    void TearDown() override {
        Engine::Instance().Reset();
        Scenes::Unregister(StartScene);
    }

    static const TempDir& Dir() { return *_dir; }

private:
    static inline std::unique_ptr<TempDir> _dir;
};

}  // namespace tako::testing
