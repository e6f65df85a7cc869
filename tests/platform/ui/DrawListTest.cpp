/*
 * Checks the list of draw items built from the canvases: which graphics get an item, in what
 * order, and with what colour, rectangle, clip, fill and text lines. The tests set up a scene,
 * call BuildDrawList and look items up by the name of their graphic. One test instead runs whole
 * frames with a recording backend, to see that the render phase passes on positions that are
 * current. Item rectangles are in screen pixels, with canvas scale already applied.
 */
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectMask2D.h"
#include "UiTestSupport.h"

namespace tako::uitest {
namespace {

class DrawList : public UiFixture {
protected:
    // Returns the first match, so names have to be unique within a test. Null means the graphic
    // has no item. The pointer goes into the given list and is valid no longer than that list.
    static const UiDrawItem* ItemOf(const std::vector<UiDrawItem>& list, const std::string& name) {
        for (const UiDrawItem& item : list) {
            if (item.graphic->Name() == name) return &item;
        }
        return nullptr;
    }
};

// Image ends at 0.5 * 0.5 * 0.8 = 0.2, from both groups and its own colour. Direct sits outside
// the panel and gets the canvas group's 0.5 alone. A group alpha of 0 drops the graphic from the
// list altogether instead of giving it an item with alpha 0.
TEST_F(DrawList, GroupAlphaMultipliesDownTheTree) {
    SceneObject& canvas = MakeCanvas("Canvas");
    canvas.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    SceneObject& panel = MakeRect("Panel", canvas, {0, 0}, {1000, 500});
    CanvasGroup& panelGroup = panel.AddComponent<CanvasGroup>();
    panelGroup.SetAlpha(0.5f);
    SceneObject& image = MakeImage("Image", panel, {0, 0}, {10, 10});
    image.GetComponent<Image>()->SetColor({1, 0.5f, 0.25f, 0.8f});
    MakeImage("Direct", canvas, {0, 0}, {10, 10});
    SceneObject& hidden = MakeRect("Hidden", canvas, {0, 0}, {1000, 500});
    hidden.AddComponent<CanvasGroup>().SetAlpha(0);
    MakeButton("Invisible", hidden, {400, 200}, {100, 100});

    struct Case {
        const char* name;
        float alpha;  // nullopt-like: negative means not drawn
    };
    const std::vector<UiDrawItem>& list = UiSystem::Instance().BuildDrawList();
    const Case cases[] = {{"Image", 0.2f}, {"Direct", 0.5f}, {"Invisible", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UiDrawItem* item = ItemOf(list, c.name);
        if (c.alpha < 0) {
            EXPECT_EQ(item, nullptr);
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_FLOAT_EQ(item->color.a, c.alpha);
    }
    EXPECT_FLOAT_EQ(ItemOf(list, "Image")->color.g, 0.5f);  // only alpha is multiplied

    // Invisible is not the same as letting presses through: the hidden button still takes them.
    InputInjector::TouchDown(1, {450, 250});
    // The press at (450, 250) is inside the hidden button, which spans 400 to 500 and 200 to 300.
    // Hit testing therefore cannot be based on the draw list, where this button has no item.
    Frame();
    EXPECT_TRUE(Input::IsWithheld(1));
}

// The sprite is 2:1 and the image square, so keeping the aspect shrinks the height to 50 and
// centres it: y = 100 + (100 - 50) / 2 = 125. Fill and clip do not alter the rectangle. They
// travel beside it for the backend to apply, which is why the width stays 100 although the mask
// ends at x 50.
TEST_F(DrawList, ImagesCarryFillSpriteAspectAndClip) {
    Sprite sprite("Wide", nullptr, PixelRect{0, 0, 200, 100});
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& mask = MakeRect("Mask", canvas, {0, 0}, {50, 500});
    mask.AddComponent<RectMask2D>();
    Image& image = *MakeImage("Picture", mask, {0, 100}, {100, 100}).GetComponent<Image>();
    image.SetSprite(&sprite);
    image.SetPreserveAspect(true);
    image.SetType(Image::ImageType::Filled);
    image.SetFillMethod(Image::FillMethod::Horizontal);
    image.SetFillAmount(1.7f);  // clamped
    EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
    image.SetFillAmount(0.25f);

    const std::vector<UiDrawItem>& list = UiSystem::Instance().BuildDrawList();
    const UiDrawItem* item = ItemOf(list, "Picture");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, UiDrawItem::Kind::Image);
    EXPECT_EQ(item->sprite, &sprite);
    EXPECT_EQ(item->rect, (ScreenRect{0, 125, 100, 50}));
    EXPECT_FLOAT_EQ(item->fillAmount, 0.25f);
    EXPECT_EQ(item->fillMethod, Image::FillMethod::Horizontal);
    EXPECT_TRUE(item->clipped);
    EXPECT_EQ(item->clip, (ScreenRect{0, 0, 50, 500}));
}

TEST_F(DrawList, TextsCarryLinesInPixelsAndTheScaledFontSize) {
    SceneObject& canvas = MakeCanvas("Canvas");
    canvas.AddComponent<CanvasScaler>().SetConstantScale(2);
    SceneObject& label = MakeRect("Label", canvas, {10, 20}, {100, 50});
    Text& text = label.AddComponent<Text>();
    text.SetText("ab\ncd");
    text.SetFont("Rocco");
    text.SetFontSize(10);
    const std::vector<UiDrawItem>& list = UiSystem::Instance().BuildDrawList();
    const UiDrawItem* item = ItemOf(list, "Label");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(item->font, "Rocco");
    EXPECT_FLOAT_EQ(item->fontSize, 20);
    EXPECT_EQ(item->rect, (ScreenRect{20, 40, 200, 100}));
    // Fatal on failure, because the checks below index both lines.
    ASSERT_EQ(item->lines.size(), 2u);
    // Fallback metrics at size 10: ascent 9, lines 12 apart, 5 per character; doubled on screen.
    EXPECT_EQ(item->lines[0].baselineStart, (Vec2{20, 140 - 18}));
    EXPECT_EQ(item->lines[1].baselineStart, (Vec2{20, 140 - 42}));
    EXPECT_FLOAT_EQ(item->lines[1].width, 20);
}

// Top is created first but has the higher sort order, so its graphic comes last. Within a canvas a
// parent precedes its children, and a whole subtree precedes the next sibling.
TEST_F(DrawList, DrawOrderFollowsCanvasesThenHierarchy) {
    SceneObject& top = MakeCanvas("Top", 1);
    MakeImage("T", top, {0, 0}, {1, 1});
    SceneObject& base = MakeCanvas("Base", 0);
    SceneObject& panel = MakeImage("P", base, {0, 0}, {1, 1});
    MakeImage("P child", panel, {0, 0}, {1, 1});
    MakeImage("Q", base, {0, 0}, {1, 1});
    std::vector<std::string> names;
    for (const UiDrawItem& item : UiSystem::Instance().BuildDrawList()) names.push_back(item.graphic->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"P", "P child", "Q", "T"}));
}

// Stands in for a real renderer: it turns the UI items it is given into short strings and leaves
// the other drawing calls empty. A string is the graphic's name and its x cut to a whole number,
// such as "Image 10".
class RecordingBackend final : public IRenderBackend, public IUiRenderBackend {
public:
    bool WantsFrames() const override { return true; }
    bool DrawsPixels() const override { return false; }
    void BeginFrame(const FrameInfo&) override {}
    void DrawCamera(const CameraView&, const PassImage&) override {}
    void Blit(const PassImage&, const PassImage&, const Material*) override {}
    ScreenshotResult SaveScreenshot(const std::string& path) override { return {false, path, "no pixels"}; }
    void EndFrame() override {}
    void DrawUi(const std::vector<UiDrawItem>& items, const FrameInfo&) override {
        // Cleared on each call, so drawn describes the latest frame and does not pile up over
        // several.
        drawn.clear();
        for (const UiDrawItem& item : items) drawn.push_back(item.graphic->Name() + " " + std::to_string(static_cast<int>(item.rect.x)));
    }
    std::vector<std::string> drawn;
};

TEST_F(DrawList, TheRenderPhaseHandsTheLaidOutListToTheBackend) {
    RecordingBackend backend;
    Engine::Instance().AddSystem(RenderSystem::Instance());
    RenderSystem::Instance().SetBackend(&backend);
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& image = MakeImage("Image", canvas, {10, 0}, {5, 5});
    Frame();
    EXPECT_EQ(backend.drawn, (std::vector<std::string>{"Image 10"}));
    // Moved during the frame's updates: drawn where it is at render time.
    Rect(image).SetAnchoredPosition({30, 0});
    // No layout call comes between the move and this frame; the frame has to lay out again before
    // it hands over the list.
    Frame();
    EXPECT_EQ(backend.drawn, (std::vector<std::string>{"Image 30"}));
    // The backend lives on this test's stack while the render system is shared, so it has to be
    // detached before the test returns. The checks above are non-fatal, which means this cleanup
    // runs even if one of them fails.
    RenderSystem::Instance().SetBackend(nullptr);
    Engine::Instance().RemoveSystem(RenderSystem::Instance());
}

}  // namespace
}  // namespace tako::uitest
