/*
 * Checks the named facts that test scripts can ask about the view and the input, by running each
 * one with text arguments against a built frame. A fact that does not hold returns a result that
 * is not ok, while an argument it cannot read throws, and the tests keep these two outcomes apart.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "../PlayerFixture.h"
#include "app/RunnerFacts.h"
#include "app/facts/GameFacts.h"
#include "support/RunFact.h"

namespace tako::test {
namespace {

using Args = std::vector<std::string>;

class PlayerFacts : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        RegisterPlayerFacts();
        BuildFrame({.startAngle = 45.0f});
        // The frames run after the facts are registered and the slider is built at 45 degrees, so
        // each test starts from a view that has had time to settle.
        Frames(200);
    }
    static FactResult Check(const std::string& fact, const Args& args) { return RunFact(fact, args); }
};

TEST_F(PlayerFacts, ViewAngleAndSliderPosition) {
    const std::string angle = std::to_string(_slider->ViewAngle());
    EXPECT_TRUE(Check("view-angle", {angle}).ok);
    EXPECT_FALSE(Check("view-angle", {"10"}).ok);
    EXPECT_TRUE(Check("view-angle", {"10", "90"}).ok);
    const std::string position = std::to_string(_slider->GetSliderPosition());
    EXPECT_TRUE(Check("slider-position", {position}).ok);
    EXPECT_FALSE(Check("slider-position", {"0.1"}).ok);
    EXPECT_THROW(Check("slider-position", {"high"}), std::invalid_argument);
}

TEST_F(PlayerFacts, AnAngleNearTheSeamMatchesAcrossIt) {
    // 359.995 degrees is 0.005 away from both 0 and 360, so the comparison has to go round the
    // circle.
    _slider->GetTransform().SetLocalRotation(Quat::Euler(0.0f, 359.995f, 0.0f));
    EXPECT_TRUE(Check("view-angle", {"0"}).ok);
    EXPECT_TRUE(Check("view-angle", {"360"}).ok);
}

TEST_F(PlayerFacts, TheFaceAtAScreenPoint) {
    EXPECT_TRUE(Check("face-at", {"320", "360", "inside"}).ok);
    EXPECT_TRUE(Check("face-at", {"960", "360", "outside"}).ok);
    const FactResult wrong = Check("face-at", {"960", "360", "inside"});
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(wrong.message, "the face at (960, 360) shows outside");
    EXPECT_THROW(Check("face-at", {"1", "2", "sideways"}), std::invalid_argument);
}

TEST_F(PlayerFacts, InputGates) {
    _input->SetCanTap(false);
    _input->SetLockSwipe(true);
    EXPECT_TRUE(Check("input-gate", {"tap", "false"}).ok);
    EXPECT_TRUE(Check("input-gate", {"swipe", "true"}).ok);
    // Locking the swipe leaves the other gates alone: "swipe" still reads true beside "lockswipe".
    EXPECT_TRUE(Check("input-gate", {"pinch", "true"}).ok);
    EXPECT_TRUE(Check("input-gate", {"lockswipe", "true"}).ok);
    EXPECT_FALSE(Check("input-gate", {"tap", "true"}).ok);
    EXPECT_THROW(Check("input-gate", {"zoom", "true"}), std::invalid_argument);
}

}  // namespace
}  // namespace tako::test
