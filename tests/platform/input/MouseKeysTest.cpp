/*
 * Plays scripted mouse, key and UI-click input against the static Input state and checks what the
 * game would read. The timeline tests take one path: InputInjector queues events, Input::Snapshot
 * applies what fits in this frame, and the Input queries show the result. Button and key changes
 * that arrive together are spread over several snapshots, so a tap between two frames still shows
 * both of its edges. Input is shared by the whole process, so the fixtures reset it around their
 * tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/io/Log.h"

namespace tako {
namespace {

class InputFixture : public ::testing::Test {
protected:
    // Reset runs on both sides of a test: first against leftovers of earlier tests, then to keep
    // queued events and held keys out of later ones that may have no fixture.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

// --- Mouse axes -------------------------------------------------------------------------------------------------

struct MouseFrame {
    // May be null for a frame without new events; the test then takes the snapshot alone, which
    // still lets queued changes through.
    std::function<void()> inject;
    float left;
    float right;
    float wheel;
    Vec2 position;
};

struct MouseCase {
    // Also becomes the test's name through the suite's name generator, so it must be unique and
    // hold only letters, digits or underscores.
    const char* name;
    std::vector<MouseFrame> frames;
};

std::ostream& operator<<(std::ostream& os, const MouseCase& c) { return os << c.name; }

class MouseTimeline : public ::testing::TestWithParam<MouseCase> {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_P(MouseTimeline, AxesAreRawPerFrame) {
    const MouseCase& c = GetParam();
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const MouseFrame& frame = c.frames[f];
        if (frame.inject) frame.inject();
        Input::Snapshot();
        EXPECT_EQ(Input::Axis("LeftMouseClick"), frame.left);
        EXPECT_EQ(Input::Axis("RightMouseClick"), frame.right);
        // A tenth has no exact binary form, so the wheel is compared with a tolerance; the button
        // axes are expected to be exactly 0 or 1.
        EXPECT_FLOAT_EQ(Input::Axis("Mouse ScrollWheel"), frame.wheel);
        EXPECT_EQ(Input::MousePosition(), frame.position);
        EXPECT_EQ(Input::TouchCount(), 0);  // the mouse never makes touches
    }
}

constexpr Vec2 M0{};
constexpr Vec2 M1{100, 50};
constexpr Vec2 M2{130, 70};
constexpr Vec2 M3{5, 400};

void Press(PointerButton b) { InputInjector::MouseButton(b, true); }
void Release(PointerButton b) { InputInjector::MouseButton(b, false); }
constexpr PointerButton L = PointerButton::Left;
constexpr PointerButton R = PointerButton::Right;

// Both buttons share one queue that gives up one change per snapshot. Pressing right, then left in
// one frame reads left 0, right 1; the next snapshot applies the left press (1, 1), and the
// release of right injected meanwhile waits one more (1, 0). A move queued behind a button change
// waits as well: move to M1, press, move to M2 reads M1, and the next frame reads M3 because the
// later move replaces M2. The wheel skips this queue: the notches of one frame are summed and
// scaled, 1 + 2 giving 0.3, and are gone in the next.
INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseTimeline,
    ::testing::Values(
        MouseCase{"LeftHeldAcrossFrames",
                  {{[] { Press(L); }, 1, 0, 0, M0},
                   {nullptr, 1, 0, 0, M0},
                   {[] { Release(L); }, 0, 0, 0, M0},
                   {nullptr, 0, 0, 0, M0}}},
        MouseCase{"ClickBetweenTwoSnapshotsIsNeverLost",
                  {{[] { Press(L); Release(L); }, 1, 0, 0, M0},
                   {nullptr, 0, 0, 0, M0},
                   {[] { Press(L); Release(L); Press(L); }, 1, 0, 0, M0},
                   {nullptr, 0, 0, 0, M0},
                   {nullptr, 1, 0, 0, M0}}},
        MouseCase{"RepeatedPressIsIgnored",
                  {{[] { Press(R); }, 0, 1, 0, M0},
                   {[] { Press(R); }, 0, 1, 0, M0},
                   {[] { Release(R); }, 0, 0, 0, M0}}},
        MouseCase{"PressKeepsItsPositionLaterMovesFollow",
                  {{[] { InputInjector::MouseMove(M1); Press(L); InputInjector::MouseMove(M2); }, 1, 0, 0, M1},
                   {[] { InputInjector::MouseMove(M3); }, 1, 0, 0, M3},
                   {[] { Release(L); InputInjector::MouseMove(M1); }, 0, 0, 0, M3},
                   {nullptr, 0, 0, 0, M1}}},
        MouseCase{"MovesCoalesceToTheLast",
                  {{[] { InputInjector::MouseMove(M1); InputInjector::MouseMove(M2); }, 0, 0, 0, M2},
                   {nullptr, 0, 0, 0, M2}}},
        MouseCase{"LeftAndRightOneChangePerFrame",
                  {{[] { Press(R); Press(L); }, 0, 1, 0, M0},
                   {[] { Release(R); }, 1, 1, 0, M0},
                   {nullptr, 1, 0, 0, M0}}},
        MouseCase{"WheelIsATenthPerNotchThisFrameOnly",
                  {{[] { InputInjector::Wheel(1); }, 0, 0, 0.1f, M0},
                   {nullptr, 0, 0, 0, M0},
                   {[] { InputInjector::Wheel(-2); }, 0, 0, -0.2f, M0},
                   {[] { InputInjector::Wheel(1); InputInjector::Wheel(2); }, 0, 0, 0.3f, M0},
                   {[] { InputInjector::Wheel(1); InputInjector::Wheel(-1); }, 0, 0, 0, M0}}},
        MouseCase{"WheelIsNotHeldBackByAButton",
                  {{[] { Press(L); Release(L); InputInjector::Wheel(1); }, 1, 0, 0.1f, M0},
                   {nullptr, 0, 0, 0, M0}}}),
    [](const ::testing::TestParamInfo<MouseCase>& param) { return std::string(param.param.name); });

// Five reads give three warnings: the three reads of Horizontal share one, Vertical has its own,
// and leftmouseclick counts as unknown because case matters.
TEST_F(InputFixture, UnknownAxisReadsZeroAndWarnsOncePerName) {
    LogCapture capture;
    EXPECT_EQ(Input::Axis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::Axis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::Axis("Vertical"), 0.0f);
    EXPECT_EQ(Input::Axis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::Axis("leftmouseclick"), 0.0f);  // names are exact

    const std::vector<LogEntry> entries = capture.PlatformEntries();
    ASSERT_EQ(entries.size(), 3u);
    for (const LogEntry& e : entries) EXPECT_EQ(e.level, LogLevel::Warning);
    EXPECT_NE(entries[0].text.find("Horizontal"), std::string::npos);
    EXPECT_NE(entries[1].text.find("Vertical"), std::string::npos);
    EXPECT_TRUE(capture.GameEntries().empty());

    Input::Axis("LeftMouseClick");
    Input::Axis("RightMouseClick");
    Input::Axis("Mouse ScrollWheel");
    EXPECT_EQ(capture.PlatformEntries().size(), 3u);
}

// --- Keys --------------------------------------------------------------------------------------------------------

struct KeyFrame {
    std::vector<std::pair<Key, bool>> events;
    bool down;
    bool up;
    bool held;
};

struct KeyCase {
    const char* name;
    std::vector<KeyFrame> frames;
};

std::ostream& operator<<(std::ostream& os, const KeyCase& c) { return os << c.name; }

class KeyTimeline : public ::testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

// Down and up are edges that show for one snapshot, held is the state between them; in the frame
// of the up edge held is already false.
TEST_P(KeyTimeline, DownUpAndHeldOfOneKey) {
    const KeyCase& c = GetParam();
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        for (auto [key, down] : c.frames[f].events) InputInjector::KeyEvent(key, down);
        Input::Snapshot();
        EXPECT_EQ(Input::KeyDown(Key::LeftArrow), c.frames[f].down);
        EXPECT_EQ(Input::KeyUp(Key::LeftArrow), c.frames[f].up);
        EXPECT_EQ(Input::Key(Key::LeftArrow), c.frames[f].held);
    }
}

constexpr Key K = Key::LeftArrow;

// Repeated presses and stray releases are dropped, while a release that follows its press within
// one frame waits for the next snapshot: {true, false} gives down and held, then up, then nothing.
// Another key takes no turn from LeftArrow, unlike the two mouse buttons: its press shows in frame
// 0 although RightArrow's press came first.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTimeline,
    ::testing::Values(
        KeyCase{"PressHoldRelease",
                {{{{K, true}}, true, false, true},
                 {{}, false, false, true},
                 {{}, false, false, true},
                 {{{K, false}}, false, true, false},
                 {{}, false, false, false}}},
        KeyCase{"TapBetweenTwoSnapshots",
                {{{{K, true}, {K, false}}, true, false, true}, {{}, false, true, false}, {{}, false, false, false}}},
        KeyCase{"AutoRepeatGivesOneDown",
                {{{{K, true}, {K, true}}, true, false, true},
                 {{{K, true}, {K, true}}, false, false, true},
                 {{{K, false}}, false, true, false}}},
        KeyCase{"StrayReleaseIsIgnored", {{{{K, false}}, false, false, false}, {{{K, true}}, true, false, true}}},
        KeyCase{"OtherKeysDoNotInterfere",
                {{{{Key::RightArrow, true}, {K, true}, {Key::RightArrow, false}}, true, false, true},
                 {{{K, false}}, false, true, false}}}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

// Back queues a press and a release of Escape in one call. The two edges need two snapshots, so
// code that polls BackReleased reacts in the second.
TEST_F(InputFixture, BackIsAnEscapeReleaseOneFrameAfterItsPress) {
    InputInjector::Back();
    Input::Snapshot();
    EXPECT_TRUE(Input::KeyDown(Key::Escape));
    EXPECT_FALSE(Input::BackReleased());
    Input::Snapshot();
    EXPECT_TRUE(Input::BackReleased());
    EXPECT_TRUE(Input::KeyUp(Key::Escape));
    EXPECT_FALSE(Input::Key(Key::Escape));
    Input::Snapshot();
    EXPECT_FALSE(Input::BackReleased());

    // A keyboard Escape counts the same.
    InputInjector::KeyEvent(Key::Escape, true);
    Input::Snapshot();
    EXPECT_FALSE(Input::BackReleased());
    InputInjector::KeyEvent(Key::Escape, false);
    Input::Snapshot();
    EXPECT_TRUE(Input::BackReleased());
}

// Invalid values are rejected both as events, where PendingCount shows that nothing stays queued,
// and as queries, where they read false.
TEST_F(InputFixture, InvalidKeysAreIgnored) {
    InputInjector::KeyEvent(Key::None, true);
    InputInjector::KeyEvent(Key::Count, true);
    InputInjector::KeyEvent(static_cast<Key>(9999), true);
    Input::Snapshot();
    EXPECT_FALSE(Input::KeyDown(Key::None));
    EXPECT_FALSE(Input::Key(static_cast<Key>(9999)));
    EXPECT_EQ(Input::State().PendingCount(), 0u);
}

// Walks the enum values from 1 up to KeyCount, so a key added without a name, or with a name that
// parses to another key, fails here.
TEST(KeyNames, RoundTripEveryKey) {
    for (std::size_t i = 1; i < KeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        const std::string_view name = KeyName(key);
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_EQ(ParseKey(name), key) << name;
    }
    EXPECT_EQ(KeyName(Key::LeftArrow), "LeftArrow");
    EXPECT_EQ(KeyName(Key::Alpha0), "Alpha0");
    EXPECT_EQ(KeyName(Key::F12), "F12");
    EXPECT_EQ(KeyName(Key::Z), "Z");
    EXPECT_EQ(KeyName(Key::LeftControl), "LeftControl");
    // Names must match exactly; None, a wrong case and an empty string give nullopt and not some
    // default key.
    EXPECT_EQ(ParseKey("None"), std::nullopt);
    EXPECT_EQ(ParseKey("leftarrow"), std::nullopt);
    EXPECT_EQ(ParseKey(""), std::nullopt);
    EXPECT_EQ(KeyName(Key::Count), "");
}

// --- UI click requests -------------------------------------------------------------------------------------------

TEST_F(InputFixture, UiClicksArriveWithTheirSnapshotInOrder) {
    // A touch is queued between the two clicks to show that clicks keep their own order and arrive
    // in the same snapshot as other input.
    InputInjector::ClickUi("Canvas/Pause");
    InputInjector::TouchDown(1, {3, 4});
    InputInjector::ClickUi("Canvas/Menu/Next");
    EXPECT_TRUE(Input::UiClicks().empty());
    Input::Snapshot();
    EXPECT_EQ(Input::UiClicks(), (std::vector<std::string>{"Canvas/Pause", "Canvas/Menu/Next"}));
    EXPECT_EQ(Input::TouchCount(), 1);

    // TakeUiClicks returns the list and empties it, so a click is handled once even if the taker
    // runs again in the same frame.
    EXPECT_EQ(Input::TakeUiClicks(), (std::vector<std::string>{"Canvas/Pause", "Canvas/Menu/Next"}));
    EXPECT_TRUE(Input::UiClicks().empty());
    EXPECT_TRUE(Input::TakeUiClicks().empty());

    // A click that nobody takes lasts for one snapshot; the next one discards it.
    InputInjector::ClickUi("Canvas/Pause");
    Input::Snapshot();
    EXPECT_EQ(Input::UiClicks().size(), 1u);
    Input::Snapshot();
    EXPECT_TRUE(Input::UiClicks().empty());
}

}  // namespace
}  // namespace tako
