#include <gtest/gtest.h>

#include "platform/sdl/WindowMapping.h"

namespace tako::test {
namespace {

struct MappingCase {
    const char* name;
    int windowW, windowH, drawableW, drawableH;  // as SDL reports them
    int askedW, askedH;
    bool offscreen;
    int viewportW, viewportH;  // the drawable the game draws into
};

// Window units to drawable pixels in every mode: each corner and the centre of the window, by mouse and by touch,
// land on the same corner and centre of the viewport (origin at the bottom left).
TEST(WindowMapping, WindowPointsLandOnTheSamePlaceOfTheViewport) {
    const MappingCase cases[] = {
        {"windowed", 1280, 720, 1280, 720, 1280, 720, false, 1280, 720},
        {"windowed portrait", 600, 800, 600, 800, 600, 800, false, 600, 800},
        {"resized", 900, 500, 900, 500, 1280, 720, false, 900, 500},
        {"high-DPI 2x", 640, 360, 1280, 720, 640, 360, false, 1280, 720},
        {"high-DPI 1.5x", 1280, 720, 1920, 1080, 1280, 720, false, 1920, 1080},
        {"fullscreen", 1280, 800, 1280, 800, 1280, 720, false, 1280, 800},
        {"fullscreen high-DPI", 1440, 900, 2880, 1800, 1280, 720, false, 2880, 1800},
        {"fullscreen 21:9", 2560, 1080, 2560, 1080, 1280, 720, false, 2560, 1080},
        {"offscreen keeps the asked size", 1, 1, 1, 1, 600, 800, true, 600, 800},
        {"no drawable yet", 0, 0, 0, 0, 640, 360, false, 640, 360},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowMapping m =
            WindowMapping::From(c.windowW, c.windowH, c.drawableW, c.drawableH, c.askedW, c.askedH, c.offscreen);
        EXPECT_EQ(m.pixelWidth, c.viewportW);
        EXPECT_EQ(m.pixelHeight, c.viewportH);
        const float ww = static_cast<float>(m.windowWidth);
        const float wh = static_cast<float>(m.windowHeight);
        const float pw = static_cast<float>(c.viewportW);
        const float ph = static_cast<float>(c.viewportH);
        struct Point {
            float x, y;  // window units, top-left origin; touch: the same as 0..1
            Vec2 pixels;
        };
        const Point points[] = {
            {0.0f, 0.0f, {0.0f, ph}},           {ww, 0.0f, {pw, ph}},
            {0.0f, wh, {0.0f, 0.0f}},           {ww, wh, {pw, 0.0f}},
            {ww / 2, wh / 2, {pw / 2, ph / 2}}, {ww / 4, wh * 3 / 4, {pw / 4, ph / 4}},
        };
        for (const Point& p : points) {
            const Vec2 mouse = m.WindowToPixels(p.x, p.y);
            EXPECT_NEAR(mouse.x, p.pixels.x, 1e-3f);
            EXPECT_NEAR(mouse.y, p.pixels.y, 1e-3f);
            const Vec2 touch = m.TouchToPixels(p.x / ww, p.y / wh);
            EXPECT_NEAR(touch.x, p.pixels.x, 1e-3f);
            EXPECT_NEAR(touch.y, p.pixels.y, 1e-3f);
        }
    }
}

}  // namespace
}  // namespace tako::test
