// ButtonEnlargeOnClick: a pressed button swells to 1.15 times its size in about a tenth of a second, snaps to
// its end value, and shrinks back on release from wherever it has got to.

#include <gtest/gtest.h>

#include <vector>

#include "FreshCameraModule.h"
#include "camera/ButtonEnlargeOnClick.h"
#include "camera/CameraTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tako::test {
namespace {

// Builds a canvas with the button "Play" and, below it, a picture that carries the only Image. The
// button has no image of its own, so a search for something to enlarge has to go down to the
// child.
class ButtonEnlarge : public ::testing::Test {
protected:
    void SetUp() override {
        StartFreshCameraModule();
        SceneObject& canvas = SceneObject::CreateWithTransform<RectTransform>("Canvas");
        canvas.AddComponent<Canvas>();
        _button = &SceneObject::CreateWithTransform<RectTransform>("Play", &canvas);
        _picture = &SceneObject::CreateWithTransform<RectTransform>("Picture", _button);
        _picture->AddComponent<Image>();
        // A size apart from the scale lets the tests tell which of the two was enlarged.
        Rect(*_picture).SetSizeDelta({200.0f, 80.0f});
        Rect(*_picture).SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    void TearDown() override { Engine::Instance().Reset(); }

    static RectTransform& Rect(SceneObject& object) { return *object.GetComponent<RectTransform>(); }

    // Adds the component and runs one frame, so that it has found its target before a test presses
    // it. What the search should see must be arranged before this call, and so must any field it
    // reads at its start.
    ButtonEnlargeOnClick& Enlarger() {
        ButtonEnlargeOnClick& enlarger = _button->AddComponent<ButtonEnlargeOnClick>();
        Engine::Instance().Frame(1.0 / 60.0);
        return enlarger;
    }

    // The picture's x scale after each of n frames of dt.
    std::vector<float> Scales(int n, double dt) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            Engine::Instance().Frame(dt);
            // Reads the picture, so this helper cannot be used once a test has destroyed it.
            out.push_back(Rect(*_picture).LocalScale().x);
        }
        return out;
    }

    SceneObject* _button = nullptr;
    SceneObject* _picture = nullptr;
};

TEST_F(ButtonEnlarge, PressReachesTheEnlargedSizeInATenthOfASecondAndReleaseBringsItBack) {
    ButtonEnlargeOnClick& enlarger = Enlarger();
    ASSERT_EQ(enlarger.Target(), &Rect(*_picture)) << "the first image below the button";
    enlarger.OnPointerDown({});
    const std::vector<float> grow = Scales(6, 1.0 / 60.0);
    // The growth of 0.15 in 0.1 s is 1.5 a second, or 0.025 for each frame of 1/60 s.
    const std::vector<float> expected = {1.025f, 1.05f, 1.075f, 1.1f, 1.125f, 1.15f};
    for (std::size_t i = 0; i < grow.size(); ++i) EXPECT_NEAR(grow[i], expected[i], 1e-5f) << "frame " << i + 1;
    // Compared exactly: the end value is assigned, not reached by adding up steps, so no rounding
    // error is left over.
    EXPECT_EQ(grow.back(), 1.15f);
    EXPECT_FALSE(enlarger.IsChanging());
    EXPECT_EQ(Rect(*_picture).LocalScale(), (Vec3{1.15f, 1.15f, 1.15f}));
    EXPECT_EQ(Rect(*_picture).Size(), (Vec2{200.0f, 80.0f})) << "the scale grows, not the rectangle";

    enlarger.OnPointerUp({});
    const std::vector<float> shrink = Scales(6, 1.0 / 60.0);
    // Shrinking runs at the same rate, so the first frame takes 0.025 off 1.15.
    EXPECT_NEAR(shrink[0], 1.125f, 1e-5f);
    EXPECT_EQ(shrink.back(), 1.0f);
    EXPECT_FALSE(enlarger.IsChanging());
}

TEST_F(ButtonEnlarge, TheLastStepWithinTwoHundredthsSnapsToTheEndValue) {
    ButtonEnlargeOnClick& enlarger = Enlarger();
    enlarger.OnPointerDown({});
    // 0.03 s frames: 1.045, 1.09, then 1.135, which is within 0.02 of 1.15.
    const std::vector<float> grow = Scales(3, 0.03);
    // At 1.09 there is still 0.06 to go, so no snap yet. The third step lands 0.015 short, and
    // that remainder is closed in the same frame.
    EXPECT_NEAR(grow[1], 1.09f, 1e-5f);
    EXPECT_EQ(grow[2], 1.15f);
    EXPECT_FALSE(enlarger.IsChanging());
}

TEST_F(ButtonEnlarge, AQuickTapShrinksFromWhereTheButtonHadGot) {
    ButtonEnlargeOnClick& enlarger = Enlarger();
    enlarger.OnPointerDown({});
    const float reached = Scales(1, 1.0 / 60.0).back();
    enlarger.OnPointerUp({});
    float previous = reached;
    // One frame of growth gives 1.025, which a single frame of shrinking takes back. The other
    // frames check that it then rests at 1 and does not swing below or up again.
    for (float scale : Scales(6, 1.0 / 60.0)) {
        EXPECT_LE(scale, previous) << "a released button never grows";
        previous = scale;
    }
    EXPECT_EQ(previous, 1.0f);
}

TEST_F(ButtonEnlarge, WidthAndHeightGrowInsteadOfTheScaleWhenAsked) {
    // The button now has an image too, so a component that ignored the named object could pick the
    // wrong rectangle.
    _button->AddComponent<Image>();
    Rect(*_button).SetSizeDelta({120.0f, 40.0f});
    ButtonEnlargeOnClick& enlarger = _button->AddComponent<ButtonEnlargeOnClick>();
    // Both fields are set before the first frame, which is why Enlarger, with its built-in frame,
    // is not used here.
    enlarger.EnlargeWidthHeight = true;
    enlarger.rectTransformObject = _picture;
    Engine::Instance().Frame(1.0 / 60.0);
    enlarger.OnPointerDown({});
    Scales(6, 1.0 / 60.0);
    // 1.15 times 200 by 80 is 230 by 92, while the scale stays at 1.
    EXPECT_NEAR(Rect(*_picture).Width(), 230.0f, 1e-3f);
    EXPECT_NEAR(Rect(*_picture).Height(), 92.0f, 1e-3f);
    EXPECT_EQ(Rect(*_picture).LocalScale(), Vec3::One());
    EXPECT_EQ(Rect(*_button).Size(), (Vec2{120.0f, 40.0f})) << "the named object, not the button's own image";
}

TEST_F(ButtonEnlarge, DisablingPutsTheRecordedSizeBack) {
    ButtonEnlargeOnClick& enlarger = Enlarger();
    enlarger.OnPointerDown({});
    Scales(3, 1.0 / 60.0);
    enlarger.SetEnabled(false);
    // Three frames of growth had brought it to 1.075. No frame runs after the disabling, so the
    // size must come back at once and not by shrinking.
    EXPECT_EQ(Rect(*_picture).LocalScale(), Vec3::One());
    EXPECT_FALSE(enlarger.IsChanging());
}

TEST_F(ButtonEnlarge, AButtonWithNothingToEnlargeSaysSo) {
    // The picture goes before the component is added, so the search finds nothing. The capture is
    // likewise opened before Enlarger, whose frame brings the warning.
    Destroy(*_picture);
    LogCapture log;
    ButtonEnlargeOnClick& enlarger = Enlarger();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ButtonEnlargeOnClick on \"Play\" has no rectangle to enlarge"));
    // A press without a target must pass through the next frame harmlessly and not fall back to
    // the button's own rectangle.
    enlarger.OnPointerDown({});
    Engine::Instance().Frame(1.0 / 60.0);
    EXPECT_EQ(enlarger.Target(), nullptr);
    EXPECT_EQ(Rect(*_button).LocalScale(), Vec3::One()) << "nothing else is scaled in its place";
}

}  // namespace
}  // namespace tako::test
