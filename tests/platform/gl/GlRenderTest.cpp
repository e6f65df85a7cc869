#include <stb_image.h>

#include <cstdio>
#include <filesystem>

#include "GlTestSupport.h"
#include "platform/math/Quat.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiDrawItem.h"

namespace tako::test {
namespace {

bool IsBackground(Rgb c) { return c.r < 8 && c.g < 8 && c.b < 8; }

// An unlit-looking colour for exact checks: the lit shader shades faces; a quad facing the camera squarely
// gets the diffuse of its normal. These tests compare hues and regions, not exact shades, unless stated.
using GlRender = GlTest;

TEST_F(GlRender, ObjectRightOfTheCameraAppearsInTheRightHalfAndRedStaysRed) {
    MakeCamera();
    Material& red = NewMaterial("Tako/Lit", Color{1.0f, 0.0f, 0.0f, 1.0f});
    Shape("Cube", "Cube", {4.0f, 0.0f, 10.0f}, {2.0f, 2.0f, 2.0f}, red);
    Draw();
    // Size 5 over 180 px: 18 px per unit; x = 4 lands at 160 + 4 * 18 = 232.
    const Rgb right = At(232, 90);
    EXPECT_GT(right.r, 140);
    EXPECT_LT(right.g, 40);
    EXPECT_LT(right.b, 40);
    EXPECT_TRUE(IsBackground(At(320 - 232, 90)));
    EXPECT_TRUE(IsBackground(At(160, 90)));
}

TEST_F(GlRender, CameraLooksAlongItsForwardAxisAndUpIsUp) {
    // Looking along +x (yaw 90): an object at +z of the world is to the camera's left, one above is in the
    // top half.
    MakeCamera({}, Quat::Euler(0.0f, 90.0f, 0.0f));
    Material& green = NewMaterial("Tako/Lit", Color{0.0f, 1.0f, 0.0f, 1.0f});
    Material& blue = NewMaterial("Tako/Lit", Color{0.0f, 0.0f, 1.0f, 1.0f});
    Shape("Left", "Cube", {10.0f, 0.0f, 4.0f}, {2.0f, 2.0f, 2.0f}, green);
    Shape("Up", "Cube", {10.0f, 3.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, blue);
    Draw();
    EXPECT_GT(At(160 - 72, 90).g, 140);
    EXPECT_GT(At(160, 90 + 54).b, 140);
    EXPECT_TRUE(IsBackground(At(160 + 72, 90)));
}

TEST_F(GlRender, TransparentItemsBlendOverWhatIsBehind) {
    MakeCamera();
    Material& white = NewMaterial("Tako/Lit", Color::White());
    white.SetFloat("_Rim", 0.0f);
    Material& glass = NewMaterial("Tako/Transparent", Color{1.0f, 0.0f, 0.0f, 0.5f});
    glass.SetFloat("_Rim", 0.0f);
    Shape("Wall", "Quad", {0.0f, 0.0f, 20.0f}, {20.0f, 20.0f, 1.0f}, white);
    Shape("Glass", "Quad", {-2.0f, 0.0f, 10.0f}, {4.0f, 20.0f, 1.0f}, glass);
    Draw();
    const Rgb wall = At(250, 90);
    const Rgb through = At(160 - 36, 90);
    EXPECT_GT(wall.r, 150);
    EXPECT_TRUE(Near(wall, wall.r, wall.r, wall.r, 3)) << "a white wall stays grey-white";
    // Half red (shaded like the wall) over the wall's grey: red stays, green and blue halve.
    EXPECT_TRUE(IsColor(through, wall.r, wall.g / 2, wall.b / 2, 6));
}

class GlWorlds : public GlTest {
protected:
    // Two camera-facing mask quads: world 1 on the left half, world `rightWorld` on the right.
    void Masks(bool rightReversed) {
        Material& left = NewMaterial("Tako/WorldMask", Color::White());
        left.SetFloat("_StencilWorld", 1.0f);
        Material& right = NewMaterial("Tako/WorldMask", Color::White());
        right.SetFloat("_StencilWorld", 2.0f);
        if (rightReversed) right.SetFloat("_ReverseDepth", 1.0f);
        Shape("MaskLeft", "Quad", {-4.5f, 0.0f, 5.0f}, {9.0f, 10.0f, 1.0f}, left);
        Shape("MaskRight", "Quad", {4.5f, 0.0f, 5.0f}, {9.0f, 10.0f, 1.0f}, right);
    }
    Material& WorldMaterial(Color c, int world) {
        Material& m = NewMaterial("Tako/Lit", c);
        m.SetFloat("_World", static_cast<float>(world));
        m.SetFloat("_Rim", 0.0f);
        return m;
    }
};

TEST_F(GlWorlds, TheMasksSplitTheScreenBetweenTheWorlds) {
    MakeCamera();
    Masks(false);
    // World 1 nearer than world 2: without the split the green wall would hide the blue one everywhere.
    Shape("Outside", "Quad", {0.0f, 0.0f, 20.0f}, {30.0f, 20.0f, 1.0f}, WorldMaterial({0, 1, 0, 1}, 1));
    Shape("Inside", "Quad", {0.0f, 0.0f, 40.0f}, {30.0f, 20.0f, 1.0f}, WorldMaterial({0, 0, 1, 1}, 2));
    // No world: drawn on both sides.
    Material& shared = NewMaterial("Tako/Lit", Color{1, 0, 0, 1});
    Shape("Both", "Quad", {0.0f, -4.0f, 10.0f}, {30.0f, 1.0f, 1.0f}, shared);
    Draw();
    const Rgb left = At(60, 100);
    const Rgb right = At(260, 100);
    EXPECT_GT(left.g, 140);
    EXPECT_LT(left.b, 40);
    EXPECT_GT(right.b, 140);
    EXPECT_LT(right.g, 40);
    EXPECT_GT(At(60, 90 - 72).r, 140);
    EXPECT_GT(At(260, 90 - 72).r, 140);
}

TEST_F(GlWorlds, WithoutMasksTheWorldPropertyIsIgnored) {
    MakeCamera();
    Shape("Inside", "Quad", {0.0f, 0.0f, 40.0f}, {30.0f, 20.0f, 1.0f}, WorldMaterial({0, 0, 1, 1}, 2));
    Draw();
    EXPECT_GT(At(60, 100).b, 140);
    EXPECT_GT(At(260, 100).b, 140);
}

TEST_F(GlWorlds, TheReversedWorldShowsItsFarFaces) {
    MakeCamera();
    Masks(true);
    // A room of world 1 and one of world 2, each a cube whose faces carry their own colours: near face red,
    // far face blue (a vertex-coloured cube would do the same; two quads keep the test readable).
    // Quads face -z (toward the camera); turned by 180 degrees they face away, like a room's far wall seen
    // from inside.
    const Quat away = Quat::Euler(0.0f, 180.0f, 0.0f);
    for (int world : {1, 2}) {
        const float x = world == 1 ? -4.5f : 4.5f;
        Shape("Near", "Quad", {x, 0.0f, 20.0f}, {8.0f, 8.0f, 1.0f}, WorldMaterial({1, 0, 0, 1}, world));
        Shape("Far", "Quad", {x, 0.0f, 30.0f}, {8.0f, 8.0f, 1.0f}, WorldMaterial({0, 0, 1, 1}, world), away);
        Shape("Farther", "Quad", {x, 2.0f, 35.0f}, {8.0f, 2.0f, 1.0f}, WorldMaterial({0, 1, 0, 1}, world), away);
    }
    // A character of the reversed world standing in front of the far wall: drawn with the normal depth test.
    Material& character = WorldMaterial({1, 1, 0, 1}, 2);
    character.SetFloat("_NormalDepth", 1.0f);
    Shape("Character", "Quad", {4.5f, -2.5f, 25.0f}, {1.5f, 1.5f, 1.0f}, character);
    Draw();
    // World 1 (normal): the near face, front facing.
    EXPECT_GT(At(80, 90).r, 140);
    EXPECT_LT(At(80, 90).b, 40);
    // World 2 (reversed): the near face is culled and the farthest surface wins.
    const Rgb far = At(240, 90);
    EXPECT_GT(far.b, 140);
    EXPECT_LT(far.r, 40);
    const Rgb farther = At(240, 90 + 36);
    EXPECT_GT(farther.g, 140) << "the farther wall wins over the far one in the reversed world";
    const Rgb standing = At(240, 90 - 45);
    EXPECT_GT(standing.r, 140);
    EXPECT_GT(standing.g, 140) << "the character shows in front of the far wall";
}

TEST_F(GlWorlds, BackdropMasksPaintTheirWorldsBackground) {
    MakeCamera();
    Material& left = NewMaterial("Tako/WorldMask", Color{1, 0, 1, 1});
    left.SetFloat("_StencilWorld", 1.0f);
    left.SetFloat("_Backdrop", 1.0f);
    left.SetFloat("_Rim", 0.0f);
    Shape("MaskLeft", "Quad", {-4.5f, 0.0f, 5.0f}, {9.0f, 10.0f, 1.0f}, left);
    Draw();
    const Rgb backdrop = At(60, 90);
    EXPECT_GT(backdrop.r, 140);
    EXPECT_GT(backdrop.b, 140);
    EXPECT_LT(backdrop.g, 30);
    EXPECT_TRUE(IsBackground(At(260, 90)));
}

TEST_F(GlRender, ScreenshotsAreWrittenTopRowFirst) {
    MakeCamera();
    Material& red = NewMaterial("Tako/Lit", Color{1, 0, 0, 1});
    Shape("Top", "Quad", {0.0f, 2.5f, 10.0f}, {20.0f, 5.0f, 1.0f}, red);
    const std::string path = (std::filesystem::temp_directory_path() / "tako-gl-screenshot-test.png").string();
    std::filesystem::remove(path);
    ScreenshotResult result;
    RenderSystem::Instance().RequestScreenshot(path, [&](const ScreenshotResult& r) { result = r; });
    Draw();
    ASSERT_TRUE(result.ok) << result.message;
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(0);
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, Width);
    EXPECT_EQ(h, Height);
    const auto pixel = [&](int x, int yFromTop) { return png + (yFromTop * w + x) * 4; };
    EXPECT_GT(pixel(160, 10)[0], 140) << "the top of the image is the top of the screen";
    EXPECT_LT(pixel(160, 170)[0], 8);
    EXPECT_EQ(pixel(160, 170)[3], 255);
    stbi_image_free(png);
    std::filesystem::remove(path);
}

TEST_F(GlRender, CameraIntoARenderTextureLeavesTheScreenAlone) {
    RenderTexture texture(64, 64);
    Camera& camera = MakeCamera();
    camera.SetTargetTexture(&texture);
    Material& red = NewMaterial("Tako/Lit", Color{1, 0, 0, 1});
    Shape("Cube", "Cube", {0.0f, 0.0f, 10.0f}, {4.0f, 4.0f, 4.0f}, red);
    Draw();
    EXPECT_TRUE(IsBackground(At(160, 90)));
    EXPECT_TRUE(texture.IsCreated());
}

TEST_F(GlRender, SpritesShowOnlyInsideTheirMask) {
    MakeCamera();
    Sprite square("Square", nullptr, PixelRect{0, 0, 100, 100});  // 1x1 unit, no texture: white
    SceneObject& maskObject = SceneObject::Create("Mask");
    maskObject.GetTransform().SetPosition({-2.5f, 0.0f, 10.0f});
    maskObject.GetTransform().SetLocalScale({5.0f, 10.0f, 1.0f});
    maskObject.AddComponent<SpriteMask>().SetSprite(&square);
    SceneObject& masked = SceneObject::Create("Masked");
    masked.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    masked.GetTransform().SetLocalScale({10.0f, 4.0f, 1.0f});
    SpriteRenderer& sprite = masked.AddComponent<SpriteRenderer>();
    sprite.SetSprite(&square);
    sprite.SetColor(Color{0, 1, 0, 1});
    sprite.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    Draw();
    EXPECT_TRUE(IsColor(At(110, 90), 0, 255, 0, 4)) << "inside the mask";
    EXPECT_TRUE(IsBackground(At(210, 90))) << "outside the mask";
    EXPECT_TRUE(IsBackground(At(110, 150))) << "the mask itself draws nothing";
}

TEST_F(GlRender, ParticlesAndLinesDraw) {
    MakeCamera();
    SceneObject& sparks = SceneObject::Create("Sparks");
    sparks.GetTransform().SetPosition({-3.0f, 0.0f, 10.0f});
    ParticleSystem& ps = sparks.AddComponent<ParticleSystem>();
    ps.Main().startSpeed = MinMaxFloat(0.0f);
    ps.Main().startSize = MinMaxFloat(2.0f);
    ps.Main().startColor.min = Color{1, 1, 0, 1};
    ps.Main().startColor.max = Color{1, 1, 0, 1};
    ps.Main().playOnAwake = false;
    ps.Emission().enabled = false;
    ps.Shape().enabled = false;
    sparks.AddComponent<ParticleSystemRenderer>();
    ps.Emit(3);
    SceneObject& wire = SceneObject::Create("Wire");
    LineRenderer& line = wire.AddComponent<LineRenderer>();
    line.SetPositions({Vec3{2.0f, -3.0f, 10.0f}, Vec3{2.0f, 3.0f, 10.0f}});
    line.SetWidth(0.5f, 0.5f);
    line.SetColors(Color{0, 1, 1, 1}, Color{0, 1, 1, 1});
    Draw();
    const Rgb spark = At(160 - 54, 90);
    EXPECT_GT(spark.r, 200);
    EXPECT_GT(spark.g, 200);
    EXPECT_LT(spark.b, 40);
    EXPECT_TRUE(IsBackground(At(160 - 54, 90 + 30))) << "a round point of size 2";
    const Rgb wireColour = At(160 + 36, 90);
    EXPECT_GT(wireColour.g, 200);
    EXPECT_GT(wireColour.b, 200);
    EXPECT_TRUE(IsBackground(At(160 + 36 + 10, 90)));
}

TEST_F(GlRender, UiTextAndFilledImagesDraw) {
    FrameInfo frame;
    frame.frame = 1;
    frame.screenWidth = Width;
    frame.screenHeight = Height;
    Backend().BeginFrame(frame);
    std::vector<UiDrawItem> items(3);
    items[0].kind = UiDrawItem::Kind::Image;
    items[0].rect = {0, 0, 100, 40};
    items[0].imageType = Image::ImageType::Filled;
    items[0].fillMethod = Image::FillMethod::Horizontal;
    items[0].fillAmount = 0.5f;
    items[0].color = Color{0, 0, 1, 1};
    items[1].kind = UiDrawItem::Kind::Text;
    items[1].font = "";
    items[1].fontSize = 32;
    items[1].color = Color::White();
    items[1].lines.push_back(TextLine{"HHHH", 0.0f, Vec2{10.0f, 120.0f}});
    items[2] = items[1];
    items[2].lines[0] = TextLine{"\xE6\xBC\xA2\xE5\xAD\x97", 0.0f, Vec2{200.0f, 120.0f}};  // two CJK characters
    Backend().DrawUi(items, frame);
    int w = 0, h = 0;
    const std::vector<unsigned char> screen = Backend().ReadScreen(w, h);
    Backend().EndFrame();
    auto at = [&](int x, int y) { return screen.data() + ((h - 1 - y) * w + x) * 4; };
    EXPECT_GT(at(25, 20)[2], 200) << "the filled half";
    EXPECT_LT(at(75, 20)[2], 10) << "the empty half";
    auto lit = [&](int x0, int x1) {
        int count = 0;
        for (int y = 110; y < 150; ++y)
            for (int x = x0; x < x1; ++x) count += at(x, y)[0] > 128 ? 1 : 0;
        return count;
    };
    EXPECT_GT(lit(10, 110), 200) << "Latin glyphs";
    EXPECT_GT(lit(200, 280), 100) << "CJK glyphs from a fallback font";
}

}  // namespace
}  // namespace tako::test

namespace tako::test {
namespace {

// Where the driver offers multisampling, a slanted edge gets pixels between the shape's colour and the
// background, in screenshots (read before the frame ends) as on screen; without it every pixel is one or the other.
TEST_F(GlRender, AMultisampledScreenSmoothsSlantedEdges) {
    if (Backend().Samples() == 0) GTEST_SKIP() << "the driver offers no multisampling";
    MakeCamera();
    Material& white = NewMaterial("Tako/Lit", Color::White());
    white.SetFloat("_Rim", 0.0f);
    Shape("Slanted", "Quad", {0.0f, 0.0f, 10.0f}, {6.0f, 6.0f, 1.0f}, white, Quat::Euler(0.0f, 0.0f, 30.0f));
    Draw();
    int between = 0;
    for (int y = 60; y < 120; ++y) {
        for (int x = 60; x < 260; ++x) {
            const int r = At(x, y).r;
            between += r > 20 && r < At(160, 90).r - 20 ? 1 : 0;
        }
    }
    EXPECT_GT(between, 40) << "edge pixels partly covered";
}

}  // namespace
}  // namespace tako::test
