/*
 * Runs camera facts by name, with string arguments, against a running zoom scene and reads back
 * their results. A claim that does not hold returns ok as false, and the messages tested give the
 * actual state, while malformed arguments throw std::invalid_argument.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/facts/GameFacts.h"
#include "tests/camera/CameraZoomFixture.h"
#include "support/RunFact.h"

namespace tako::test {
namespace {

using Args = std::vector<std::string>;

class CameraFacts : public CameraZoomFixture {
protected:
    void SetUp() override {
        CameraZoomFixture::SetUp();
        RegisterCameraFacts();
        // This is also the size eased to, so the view stays at 30 with the opening snap over.
        StartAt(30.0f);
    }
    static FactResult Check(const std::string& fact, const Args& args) { return RunFact(fact, args); }
};

TEST_F(CameraFacts, TheSizeAndItsRange) {
    EXPECT_TRUE(Check("camera-size", {"30"}).ok);
    const FactResult wrong = Check("camera-size", {"29"});
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(wrong.message, "the camera size is 30");
    // The optional second argument is a tolerance: 29 is off by 1, which still passes.
    EXPECT_TRUE(Check("camera-size", {"29", "1"}).ok);
    EXPECT_TRUE(Check("camera-size-within", {"12.5", "35"}).ok);
    EXPECT_FALSE(Check("camera-size-within", {"31", "35"}).ok);
    EXPECT_THROW(Check("camera-size", {"wide"}), std::invalid_argument);
    EXPECT_THROW(Check("camera-size-within", {"35", "12.5"}), std::invalid_argument);
    EXPECT_THROW(Check("camera-size-within", {"12.5"}), std::invalid_argument);
}

TEST_F(CameraFacts, TheLeanTowardTheTrackedCharacter) {
    // At size 30 the lean is 1 - (30 - 12.5) / 22.5, about 0.2222.
    EXPECT_TRUE(Check("camera-lean", {"0.2222"}).ok);
    const FactResult wrong = Check("camera-lean", {"0.5"});
    EXPECT_FALSE(wrong.ok);
    EXPECT_THAT(wrong.message,
                ::testing::MatchesRegex("the camera leans 0\\.2222[0-9]* of the way toward OutsideTako"));
    EXPECT_THROW(Check("camera-lean", {}), std::invalid_argument);

    // Here the sideways offset from the rest axis is zero, so no share of it can be worked out,
    // not even 0.
    OutsideTako().GetTransform().SetPosition(OnScreen(0.0f, 0.0f, 300.0f));
    EXPECT_FALSE(Check("camera-lean", {"0"}).ok) << "undefined for a character on the rest axis";
    Zoom().IsTrackCurrentSelected = false;
    Zoom().TrackedObject = nullptr;
    EXPECT_EQ(Check("camera-lean", {"0"}).message, "the camera tracks nothing");
}

}  // namespace
}  // namespace tako::test
