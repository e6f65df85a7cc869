#pragma once

#include <gtest/gtest.h>

#include <string>

#include "VideoTestClips.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/VideoSystem.h"
#include "platform/video/VideoTypes.h"

namespace tako::test {

// A fresh world over the test clips' content folder, with players made on objects of their own.
class VideoTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    static void SetUpTestSuite() {
        RegisterCoreTypes();
        RegisterRenderTypes();
        RegisterUiTypes();
        RegisterVideoTypes();
    }
    void SetUp() override {
        Log::SetConsoleEnabled(false);  // the failures under test are expected
        Engine::Instance().Reset();
        Resources::SetContentRoot(VideoTestContent());
    }
    void TearDown() override {
        Log::SetConsoleEnabled(true);
        Engine::Instance().Reset();
        Resources::Reset();
        VideoSystem::Instance().SetDecoding(VideoDecoding::Auto);
        VideoSystem::Instance().SetWaitForFrames({});
    }

    static VideoPlayer& MakePlayer(const std::string& clip, const std::string& name = "IntroVideo") {
        VideoPlayer& player = SceneObject::Create(name).AddComponent<VideoPlayer>();
        player.SetClip(clip);
        return player;
    }
    static void Frame(double dt = kFrame) { Engine::Instance().Frame(dt); }
    // Frames until the player stops playing (at most `limit`); the number run.
    static int FramesWhilePlaying(const VideoPlayer& player, int limit = 10000, double dt = kFrame) {
        int frames = 0;
        while (player.IsPlaying() && frames < limit) {
            Frame(dt);
            ++frames;
        }
        return frames;
    }
};

}  // namespace tako::test
