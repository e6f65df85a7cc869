/*
 * Checks how frame time turns into game time and fixed steps. A recording component notes the time
 * values it sees in FixedStep and Update, and the tests feed Frames chosen frame lengths and
 * compare the records with worked-out step counts, covering scaling, clamping and reset.
 */
#include "CoreTestSupport.h"

namespace tako::test {
namespace {

class Clock : public Component {
    TAKO_COMPONENT(Clock, Component)
public:
    std::vector<float> fixedDeltas, fixedNows, updateDeltas, updateNows;
    std::vector<int> createdFrames;
    int stepsThisFrame = 0;
    std::vector<int> stepsPerFrame;
    void Created() override { createdFrames.push_back(Time::FrameCount()); }
    void FixedStep() override {
        fixedDeltas.push_back(Time::Delta());
        fixedNows.push_back(Time::Now());
        ++stepsThisFrame;
    }
    void Update() override {
        updateDeltas.push_back(Time::Delta());
        updateNows.push_back(Time::Now());
        // Relies on the fixed steps of a frame running before its Update: the count is stored
        // here, then cleared for the next frame.
        stepsPerFrame.push_back(stepsThisFrame);
        stepsThisFrame = 0;
    }
};

class TimeTest : public CoreTest {};

TEST_F(TimeTest, ValuesInsideAndOutsideFixedSteps) {
    Scenes::Register("S", [] { SceneObject::Create("C").AddComponent<Clock>(); });
    ASSERT_TRUE(Engine::Instance().Boot("S"));
    Clock* clock = FindFirstOfType<Clock>();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->createdFrames, std::vector<int>{0});
    EXPECT_EQ(Time::FixedDelta(), 0.02f);
    EXPECT_EQ(Time::Scale(), 1.0f);
    Frames(2, 0.05);
    EXPECT_EQ(Time::FrameCount(), 2);
    // 0.05 s holds two steps of 0.02 and leaves 0.01; the next frame has 0.06 to spend and runs
    // three.
    EXPECT_EQ(clock->stepsPerFrame, (std::vector<int>{2, 3}));
    for (float d : clock->fixedDeltas) {
        EXPECT_EQ(d, 0.02f);
    }
    EXPECT_EQ(clock->updateDeltas, (std::vector<float>{0.05f, 0.05f}));
    ASSERT_EQ(clock->fixedNows.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(clock->fixedNows[i], 0.02f * static_cast<float>(i + 1), 1e-6f);  // the step's own time
    }
    EXPECT_NEAR(clock->updateNows[1], 0.1f, 1e-6f);
}

TEST_F(TimeTest, FixedStepsPerFrameFollowTheAccumulator) {
    struct Case {
        double dt;
        int frames;
        int totalSteps;
        std::vector<int> firstFrames;
    };
    // At 1/60 s the first frame falls short of 0.02 and runs no step; the second reaches 0.033 and
    // runs one. The clamped frame gives 0.333 / 0.02, so 16 whole steps. A negative length runs
    // none.
    const std::vector<Case> cases = {
        {0.02, 50, 50, {1, 1, 1, 1}},
        {0.05, 20, 50, {2, 3, 2, 3}},
        {1.0 / 60.0, 60, 50, {0, 1, 1, 1}},
        {5.0, 1, 16, {16}},  // clamped to 1/3 s
        {-1.0, 3, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Drops the previous case's clock object and leftover time.
        Engine::Instance().Reset();
        Clock& clock = SceneObject::Create("C").AddComponent<Clock>();
        Frames(c.frames, c.dt);
        EXPECT_EQ(static_cast<int>(clock.fixedDeltas.size()), c.totalSteps) << c.dt;
        // Copies a prefix, so a case must not list more firstFrames than it runs frames.
        const std::vector<int> first(clock.stepsPerFrame.begin(),
                                     clock.stepsPerFrame.begin() + static_cast<std::ptrdiff_t>(c.firstFrames.size()));
        EXPECT_EQ(first, c.firstFrames) << c.dt;
    }
}

TEST_F(TimeTest, ScaleSlowsGameTimeButNotTheFixedStepLength) {
    Clock& clock = SceneObject::Create("C").AddComponent<Clock>();
    Time::SetScale(0.5f);
    Frames(4, 0.02);
    EXPECT_NEAR(Time::Now(), 0.04f, 1e-6f);
    EXPECT_FLOAT_EQ(Time::Delta(), 0.01f);
    EXPECT_FLOAT_EQ(Time::UnscaledDelta(), 0.02f);
    // Four frames of 0.02 at half scale give 0.04 s of game time: two steps, each still 0.02 long.
    EXPECT_EQ(clock.fixedDeltas, (std::vector<float>{0.02f, 0.02f}));
}

TEST_F(TimeTest, DeltaIsClampedAndNowAccumulates) {
    Frames(1, 10.0);
    EXPECT_FLOAT_EQ(Time::Delta(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDelta(), 1.0f / 3.0f);
    Frames(1, 0.1);
    EXPECT_NEAR(Time::Now(), 1.0f / 3.0f + 0.1f, 1e-6f);
    EXPECT_EQ(Time::FrameCount(), 2);
    Engine::Instance().Reset();
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Time::Now(), 0.0f);
}

}  // namespace
}  // namespace tako::test
