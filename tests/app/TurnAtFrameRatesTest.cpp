// A shipped level (Level006, one-way view from 90 degrees, fully outside, to 0, fully inside) played headless at
// 30, 60 and 144 frames per second, by right-button drags on the desktop and by a finger on a phone: the same drags
// turn the view alike at every rate, fully in and fully back out, and the turn toward the outside keeps its bound
// of 60 degrees a second.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/RunnerFacts.h"
#include "app/RunnerScript.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/services/System.h"
#include "player/Slider.h"
#include "support/ShippedLevels.h"

namespace tako {
namespace {

struct InputKind {
    const char* name;
    PlatformKind platform;
    bool touchInput;
};

// The view angle after each step of one play of the level.
struct Play {
    double fps;
    std::vector<float> angles;
};

// A drag to the left of 1000 pixels from (1200, 360) whose pointer reports 25 times a second whatever the frame
// rate (as remote and test pointers do), so that most frames see no motion at 144 frames per second.
std::string SparseDragLeft(double fps, bool touch) {
    std::ostringstream script;
    script << (touch ? "down 0 1200 360\n" : "mouse move 1200 360\nmouse down right\n");
    int frame = 0;  // frames since the press; each pointer command runs one
    const int events = 40;
    for (int k = 1; k <= events; ++k) {
        const int due = static_cast<int>(std::lround(k * 0.04 * fps));
        if (due > frame) script << "frames " << due - frame << '\n';
        frame = std::max(due, frame) + 1;
        script << (touch ? "move 0 " : "mouse move ") << 1200 - 1000 * k / events << " 360\n";
    }
    script << (touch ? "up 0 200 360\n" : "mouse up right\n") << "wait idle\n";
    return script.str();
}

// Each step is played, then the view angle read. Steps that end in `wait idle` read the settled view.
std::vector<std::string> Steps(double fps, bool touch) {
    return {
        "wait idle",
        // The pointer rests far left; a press far right with no drag after it must not turn the view.
        "mouse move 100 360\nframes 1\nswipe 0 0 0.3 from 1200 360\nwait idle",
        // A short drag to the right: part of the way in, to a snap direction between the two ends.
        "swipe 300 0 0.5\nwait idle",
        // A long one: fully inside.
        "swipe 1200 0 0.5\nwait idle",
        // A fast drag to the left, read at its release: held by the bound.
        "swipe -1200 0 0.3",
        "wait idle",
        // Long enough at the bound: fully outside again.
        "swipe -1500 0 1.5\nwait idle",
        // Fully in, then part of the way out by a pointer whose events are sparser than the frames.
        "swipe 1500 0 0.5 from 20 360\nwait idle",
        SparseDragLeft(fps, touch),
    };
}

class TurnAtFrameRates : public testing::ShippedLevels<::testing::TestWithParam<InputKind>> {
protected:
    void SetUp() override {
        ShippedLevels::SetUp();
        System::SetPlatform(GetParam().platform);
    }
    void TearDown() override {
        ShippedLevels::TearDown();
        System::SetPlatform(std::nullopt);
    }

    static float ViewAngle() {
        SceneObject* object = FindObjectAnyState("InputManager/Slider");
        const Slider* slider = object != nullptr ? object->GetComponent<Slider>() : nullptr;
        return slider != nullptr ? slider->ViewAngle() : -1.0f;
    }

    Play PlayAt(double fps) {
        Engine::Instance().Reset();
        RunnerOptions options;
        options.dt = 1.0 / fps;
        options.touchInput = GetParam().touchInput;
        options.scene = StartScene;
        options.scriptPath = (Dir() / "start.script").string();
        options.frames = 0;
        {
            std::ofstream script(options.scriptPath);
            script << "frames 1\nload Level006\n";
        }
        HeadlessRunner runner(options);
        EXPECT_EQ(runner.Run(), RunnerOk);
        Play play{fps, {}};
        for (const std::string& step : Steps(fps, GetParam().touchInput)) {
            EXPECT_EQ(runner.RunCommands(ParseRunnerScript(step)), RunnerOk) << step;
            play.angles.push_back(ViewAngle());
        }
        return play;
    }
};

TEST_P(TurnAtFrameRates, TheSameDragsTurnTheViewAlike) {
    std::vector<Play> plays;
    for (const double fps : {30.0, 60.0, 144.0}) plays.push_back(PlayAt(fps));

    for (const Play& play : plays) {
        std::ostringstream angles;
        angles << play.fps << " frames per second, view angles";
        for (float angle : play.angles) angles << ' ' << angle;
        SCOPED_TRACE(angles.str());
        ASSERT_EQ(play.angles.size(), 9u);
        EXPECT_NEAR(play.angles[0], 90.0f, 0.01f) << "starts fully outside";
        EXPECT_NEAR(play.angles[1], 90.0f, 0.01f) << "a press is no drag";
        EXPECT_GT(play.angles[2], 5.0f) << "part of the way in";
        EXPECT_LT(play.angles[2], 85.0f) << "part of the way in";
        EXPECT_NEAR(play.angles[3], 0.0f, 0.01f) << "fully inside";
        // 60 degrees a second for 0.3 s, give or take the frame of the release.
        EXPECT_NEAR(play.angles[4], 18.0f, 3.0f) << "the bound toward the outside";
        EXPECT_NEAR(play.angles[6], 90.0f, 0.01f) << "fully outside again";
        EXPECT_NEAR(play.angles[7], 0.0f, 0.01f) << "fully inside again";
        EXPECT_GT(play.angles[8], 5.0f) << "part of the way out";
        EXPECT_LT(play.angles[8], 85.0f) << "part of the way out";
        // The settled views of the partial turns match the rate the speeds are authored in.
        for (const int step : {2, 5, 8})
            EXPECT_NEAR(play.angles[step], plays[1].angles[step], 0.05f) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, TurnAtFrameRates,
                         ::testing::Values(InputKind{"Desktop", PlatformKind::Desktop, false},
                                           InputKind{"Android", PlatformKind::Android, true}),
                         [](const ::testing::TestParamInfo<InputKind>& kind) { return std::string(kind.param.name); });

}  // namespace
}  // namespace tako
