/*
 * Checks how a rectangle's position and size in screen pixels follow from anchors, pivot, size
 * delta, canvas scale and parent scale. Most checks read the result straight after the setters,
 * with no frame between, so the values have to be worked out from the current state. The last test
 * does run frames, to see that layout and moves made through Transform agree and do not overwrite
 * each other.
 */
#include "platform/ui/CanvasScaler.h"
#include "UiTestSupport.h"

namespace tako::uitest {
namespace {

// One child directly below the root canvas. The reference size and match are used just in rows
// with scaleWithScreen set; match 0 follows the width, 1 the height.
struct LayoutCase {
    const char* name;
    int screenWidth;
    int screenHeight;
    bool scaleWithScreen;
    Vec2 reference;
    float match;
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pivot;
    Vec2 anchoredPosition;
    Vec2 sizeDelta;
    ScreenRect expected;
};

class RectLayout : public UiFixture {};

TEST_F(RectLayout, ChildOfRootCanvasFollowsAnchorsPivotSizeAndScreen) {
    // The size is the anchor span plus sizeDelta, and the pivot sits at the anchor point plus
    // anchoredPosition. Top-right corner: the pivot is at (990, 480), so x = 990 - 100 = 890 and y
    // = 480 - 40 = 440. Match width: the scale is 1000 / 500 = 2, so x = (250 + 10 - 50) * 2 =
    // 420. Half-way: the ratios 4 and 1 blend to their geometric mean, sqrt(4 * 1) = 2, which
    // makes the strip 40 * 2 = 80 high; a plain average of 2.5 would give 100.
    const LayoutCase cases[] = {
        {"centred fixed size", 1000, 500, false, {}, 0, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50},
         {450, 225, 100, 50}},
        {"stretched with margins", 1000, 500, false, {}, 0, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10},
         {10, 5, 980, 490}},
        {"stretched on another screen", 800, 600, false, {}, 0, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10},
         {10, 5, 780, 590}},
        {"top-right corner", 1000, 500, false, {}, 0, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 40},
         {890, 440, 100, 40}},
        {"top-right corner, small screen", 640, 480, false, {}, 0, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 40},
         {530, 420, 100, 40}},
        {"scaled to match width", 1000, 500, true, {500, 250}, 0, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 0},
         {100, 50}, {420, 200, 200, 100}},
        {"scaled to match height", 1000, 500, true, {500, 500}, 1, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0},
         {100, 50}, {450, 225, 100, 50}},
        {"half-way match, bottom strip", 1000, 500, true, {250, 500}, 0.5f, {0, 0}, {1, 0}, {.5f, 0}, {0, 0},
         {0, 40}, {0, 0, 1000, 80}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Instance().Reset();
        // Set after the reset and before the canvas is made, so the whole row is computed for this
        // screen.
        Screen::SetSize(c.screenWidth, c.screenHeight);
        SceneObject& canvas = MakeCanvas("Canvas");
        if (c.scaleWithScreen) {
            CanvasScaler& scaler = canvas.AddComponent<CanvasScaler>();
            scaler.SetMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
            scaler.SetReferenceResolution(c.reference);
            scaler.SetMatchWidthOrHeight(c.match);
        }
        SceneObject& child = SceneObject::CreateWithTransform<RectTransform>("Child", &canvas);
        RectTransform& r = Rect(child);
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.SetPivot(c.pivot);
        r.SetAnchoredPosition(c.anchoredPosition);
        r.SetSizeDelta(c.sizeDelta);
        const ScreenRect got = r.WorldRect();
        EXPECT_FLOAT_EQ(got.x, c.expected.x);
        EXPECT_FLOAT_EQ(got.y, c.expected.y);
        EXPECT_FLOAT_EQ(got.width, c.expected.width);
        EXPECT_FLOAT_EQ(got.height, c.expected.height);
    }
}

// The parent is centred at (500, 250) and shrinks around its pivot there to 200 by 100, which puts
// its corner at (400, 200). The child's offset and size are halved as well: 400 + 10 * 0.5 = 405,
// 200 + 20 * 0.5 = 210, and 40 becomes 20.
TEST_F(RectLayout, ParentScaleAppliesToChildrenAroundThePivot) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& parent = SceneObject::CreateWithTransform<RectTransform>("Parent", &canvas);
    Rect(parent).SetSizeDelta({400, 200});
    Rect(parent).SetLocalScale({0.5f, 0.5f, 1});
    SceneObject& child = MakeRect("Child", parent, {10, 20}, {40, 40});
    EXPECT_EQ(Rect(parent).WorldRect(), (ScreenRect{400, 200, 200, 100}));
    EXPECT_EQ(Rect(child).WorldRect(), (ScreenRect{405, 210, 20, 20}));
    EXPECT_EQ(Rect(child).WorldScale(), (Vec2{0.5f, 0.5f}));
}

TEST_F(RectLayout, WidthAndHeightWriteTheSizeDeltaForTheCurrentAnchors) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& child = SceneObject::CreateWithTransform<RectTransform>("Child", &canvas);
    RectTransform& r = Rect(child);
    r.SetAnchors({0, 0}, {1, 1});
    r.SetSizeDelta({0, 0});
    // With stretched anchors the delta is the difference from the anchor span: 600 - 1000 = -400
    // across and 100 - 500 = -400 upwards.
    r.SetWidth(600);
    r.SetHeight(100);
    EXPECT_EQ(r.SizeDelta(), (Vec2{-400, -400}));
    EXPECT_FLOAT_EQ(r.Width(), 600);
    EXPECT_FLOAT_EQ(r.Height(), 100);
    // The stored delta of -400 now applies to a span of 1200, which gives 800. SetWidth is thus a
    // one-time conversion, not a lasting width.
    Screen::SetSize(1200, 500);  // stretched: the width follows the screen, the delta stays
    EXPECT_FLOAT_EQ(r.Width(), 800);
}

TEST_F(RectLayout, WorldPositionsAreScreenPixelsAndTransformMovesAreKept) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& child = MakeRect("Child", canvas, {100, 50}, {20, 20});
    Frame();
    // Position is where the pivot lies on screen: the lower left corner for this child, the middle
    // of the 1000 by 500 screen for the canvas.
    EXPECT_EQ(child.GetTransform().Position(), (Vec3{100, 50, 0}));
    EXPECT_EQ(canvas.GetTransform().Position(), (Vec3{500, 250, 0}));

    // Moving through Transform moves the rectangle, now and after the next layout.
    child.GetTransform().SetPosition({130, 50, 0});
    // The move is written back into the anchored position at once. Otherwise the next layout pass
    // would work from the old value and undo it.
    EXPECT_EQ(Rect(child).AnchoredPosition(), (Vec2{130, 50}));
    Frame();
    EXPECT_EQ(Rect(child).WorldRect(), (ScreenRect{130, 50, 20, 20}));
    EXPECT_EQ(child.GetTransform().Position(), (Vec3{130, 50, 0}));

    // A new anchored position replaces the move.
    Rect(child).SetAnchoredPosition({0, 0});
    Frame();
    EXPECT_EQ(child.GetTransform().Position(), (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace tako::uitest
