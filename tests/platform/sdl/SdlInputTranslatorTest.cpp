/*
 * Feeds hand-made SDL events to the translator and reads the result back through Input. Each test
 * follows the same path: Translate() takes the events, Input::Snapshot() makes them visible, and
 * only then are positions, axes, touches or keys checked. Input is shared static state, so the
 * fixture resets it before and after each test. All positions rest on one mapping with two pixels
 * to a window unit.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/input/Input.h"
#include "platform/sdl/SdlInputTranslator.h"

namespace tako::test {
namespace {

class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // A high-DPI window: 640x360 in event coordinates, 1280x720 pixels.
        translator.SetMapping({640, 360, 1280, 720});
    }
    void TearDown() override { Input::Reset(); }

    // The last argument names the device the event comes from; SDL_TOUCH_MOUSEID there marks a
    // mouse event that SDL made from a touch.
    static SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
        return e;
    }
    // Takes x and y as shares of the window from 0 to 1, measured from the top left, unlike the
    // mouse events with their window units.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event Wheel(int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = direction;
        return e;
    }

    SdlInputTranslator translator;
};

TEST_F(SdlInput, MouseIsScaledToPixelsWithTheOriginAtTheBottomLeft) {
    EXPECT_TRUE(translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 60)));
    Input::Snapshot();
    // x is 100 * 2 = 200. y is turned over: 60 * 2 = 120 from the top is 720 - 120 = 600 from the
    // bottom.
    EXPECT_EQ(Input::MousePosition(), (Vec2{200.0f, 600.0f}));
    EXPECT_EQ(Input::Axis("LeftMouseClick"), 1.0f);
    ASSERT_EQ(Input::Presses().size(), 1u);
    EXPECT_EQ(Input::Presses()[0].Source, PointerSource::Mouse);
    translator.Translate(MouseButton(SDL_MOUSEBUTTONUP, 100, 60));
    Input::Snapshot();
    EXPECT_EQ(Input::Axis("LeftMouseClick"), 0.0f);

    translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 360, SDL_BUTTON_RIGHT));
    Input::Snapshot();
    EXPECT_EQ(Input::MousePosition(), (Vec2{0.0f, 0.0f})) << "the window's bottom edge is y = 0";
    EXPECT_EQ(Input::Axis("RightMouseClick"), 1.0f);
}

TEST_F(SdlInput, MouseEventsMadeUpFromTouchesAreDropped) {
    // Translate() still returns true: the event counts as input and is dealt with, but leaves no
    // press. Otherwise one tap would count as both touch and click.
    EXPECT_TRUE(translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 60, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    Input::Snapshot();
    EXPECT_TRUE(Input::Presses().empty());
    EXPECT_EQ(Input::Axis("LeftMouseClick"), 0.0f);
}

TEST_F(SdlInput, TouchesAreNormalisedToPixelsWithSmallStableIds) {
    translator.Translate(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.1f));
    translator.Translate(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    Input::Snapshot();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 0);
    // 0.25 * 1280 = 320 across, and 720 - 0.1 * 720 = 648 up. SDL's finger ids 9001 and 77 become
    // 0 and 1 in the order they came down.
    EXPECT_EQ(Input::GetTouch(0).Position, (Vec2{320.0f, 648.0f}));
    EXPECT_EQ(Input::GetTouch(1).FingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).Position, (Vec2{640.0f, 360.0f}));

    translator.Translate(Finger(SDL_FINGERUP, 9001, 0.25f, 0.1f));
    // The lifted touch is still reported once as it ends; the second snapshot clears it, so that
    // the count below holds only live fingers.
    Input::Snapshot();
    Input::Snapshot();
    translator.Translate(Finger(SDL_FINGERDOWN, 5, 1.0f, 1.0f));
    Input::Snapshot();
    ASSERT_EQ(Input::TouchCount(), 2);
    // The new finger is listed second, after the one still down, yet has id 0: the place in the
    // list and the id are separate things.
    EXPECT_EQ(Input::GetTouch(1).FingerId, 0) << "a lifted finger's id is free again";
    EXPECT_EQ(Input::GetTouch(1).Position, (Vec2{1280.0f, 0.0f}));
    EXPECT_EQ(translator.LiveTouches(), 2u);

    translator.CancelTouches();
    Input::Snapshot();
    // Cancelled touches are still reported in the next snapshot, with their phase, while the
    // translator has already let go of them.
    for (const Touch& t : Input::Touches()) EXPECT_EQ(t.Phase, TouchPhase::Canceled);
    EXPECT_EQ(translator.LiveTouches(), 0u);
}

TEST_F(SdlInput, WheelNotchesArePositiveAwayFromTheUser) {
    struct Case {
        int y;
        Uint32 direction;
        float axis;
    };
    // One notch is 0.1 on the axis, so -2 gives -0.2. A flipped direction turns the sign, and 1
    // becomes -0.1.
    for (const Case c : {Case{1, SDL_MOUSEWHEEL_NORMAL, 0.1f}, Case{-2, SDL_MOUSEWHEEL_NORMAL, -0.2f},
                         Case{1, SDL_MOUSEWHEEL_FLIPPED, -0.1f}}) {
        translator.Translate(Wheel(c.y, c.direction));
        Input::Snapshot();
        EXPECT_NEAR(Input::Axis("Mouse ScrollWheel"), c.axis, 1e-6f) << c.y << " " << c.direction;
        // A snapshot without events, so that the scroll of one case does not run into the next.
        Input::Snapshot();
    }
}

TEST_F(SdlInput, KeysMapAndBothBackKeysAreEscape) {
    const std::pair<SDL_Keycode, Key> table[] = {
        {SDLK_a, Key::A},          {SDLK_z, Key::Z},          {SDLK_0, Key::Alpha0},      {SDLK_9, Key::Alpha9},
        {SDLK_LEFT, Key::LeftArrow}, {SDLK_RIGHT, Key::RightArrow}, {SDLK_F1, Key::F1}, {SDLK_F12, Key::F12},
        {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_SPACE, Key::Space}, {SDLK_KP_0, Key::Keypad0},
        {SDLK_KP_9, Key::Keypad9}};
    for (const auto& [sdl, key] : table) {
        EXPECT_EQ(SdlInputTranslator::MapKey(sdl), key) << SDL_GetKeyName(sdl);
    }
    // A key without a counterpart gives an empty result, not some default key.
    EXPECT_FALSE(SdlInputTranslator::MapKey(SDLK_CAPSLOCK).has_value());

    translator.Translate(KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK));
    Input::Snapshot();
    EXPECT_TRUE(Input::KeyDown(Key::Escape));
    translator.Translate(KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK, 1));  // auto-repeat: not a new press
    // Back counts as released when the key comes up, and the repeat just before must not disturb
    // that.
    translator.Translate(KeyEvent(SDL_KEYUP, SDLK_AC_BACK));
    Input::Snapshot();
    EXPECT_TRUE(Input::BackReleased());
}

TEST_F(SdlInput, OtherEventsAreNotInput) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // False tells the caller that the event was not input, so it can be handled elsewhere.
    EXPECT_FALSE(translator.Translate(e));
}

}  // namespace
}  // namespace tako::test
