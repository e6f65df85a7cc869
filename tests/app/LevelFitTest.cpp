// Shipped levels at the start, headless, on screens from 9:19.5 portrait to 21:9 landscape: once the character
// has risen and the camera settled, every cube of both worlds lies on screen and the cubes' projection sits in the
// middle of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/RunnerFacts.h"
#include "app/RunnerScript.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "support/ShippedLevels.h"
#include "world/Cube.h"

namespace tako {
namespace {

struct ScreenBox {
    float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
};

// The screen pixels that the cubes of both worlds cover, through the main camera.
ScreenBox CubesOnScreen(const Camera& camera) {
    ScreenBox box;
    for (const Cube* cube : FindAllOfType<Cube>(true)) {
        for (const MeshRenderer* renderer : cube->GetComponentsInChildren<MeshRenderer>(true)) {
            const Bounds b = renderer->WorldBounds();
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 p = b.Corner(corner);
                const Vec3 s = camera.WorldToScreenPoint(p);
                box.x0 = std::min(box.x0, s.x);
                box.x1 = std::max(box.x1, s.x);
                box.y0 = std::min(box.y0, s.y);
                box.y1 = std::max(box.y1, s.y);
            }
        }
    }
    return box;
}

struct Screen {
    const char* name;
    int width, height;
};

class LevelFit : public testing::ShippedLevels<> {
protected:
    // Starts the level on that screen and runs until it rests.
    static void Start(const std::string& level, const Screen& screen) {
        Engine::Instance().Reset();
        RunnerOptions options;
        options.scene = StartScene;
        options.screenWidth = screen.width;
        options.screenHeight = screen.height;
        options.scriptPath = (Dir() / "start.script").string();
        options.frames = 0;
        {
            std::ofstream script(options.scriptPath);
            script << "frames 1\nload " << level << "\nwait idle\nwait 0.5\n";
        }
        HeadlessRunner runner(options);
        EXPECT_EQ(runner.Run(), RunnerOk);
    }

    static Camera* MainCamera() {
        SceneObject* object = FindObjectAnyState("Camera/Main");
        return object != nullptr ? object->GetComponent<Camera>() : nullptr;
    }
};

constexpr Screen kScreens[] = {
    {"9:19.5 phone", 1080, 2340}, {"9:19.5 small", 360, 780},   {"9:16 phone", 720, 1280},
    {"3:4 window", 600, 800},     {"4:3", 1024, 768},           {"16:9", 1280, 720},
    {"16:10", 1280, 800},         {"19.5:9 phone", 2340, 1080}, {"21:9", 2560, 1080},
};

TEST_F(LevelFit, EveryLevelStartsCentredAndWhollyOnScreen) {
    for (const char* level : {"Level001", "Level002", "Level003", "Level004", "Level005", "Level006"}) {
        for (const Screen& screen : kScreens) {
            SCOPED_TRACE(std::string(level) + " on " + screen.name);
            Start(level, screen);
            const Camera* camera = MainCamera();
            ASSERT_NE(camera, nullptr);
            const ScreenBox box = CubesOnScreen(*camera);
            const float w = static_cast<float>(screen.width);
            const float h = static_cast<float>(screen.height);
            std::ostringstream where;
            where << "cubes at x " << box.x0 << ".." << box.x1 << ", y " << box.y0 << ".." << box.y1 << ", size "
                  << camera->OrthographicSize();
            SCOPED_TRACE(where.str());
            EXPECT_GE(box.x0, 0.0f);
            EXPECT_LE(box.x1, w);
            EXPECT_GE(box.y0, 0.0f);
            EXPECT_LE(box.y1, h);
            EXPECT_NEAR((box.x0 + box.x1) * 0.5f, w * 0.5f, 2.0f) << "centred across";
            EXPECT_NEAR((box.y0 + box.y1) * 0.5f, h * 0.5f, 2.0f) << "centred up and down";
            // Not lost in the screen either: the level fills most of one of its sides.
            EXPECT_GT(std::max((box.x1 - box.x0) / w, (box.y1 - box.y0) / h), 0.4f);
        }
    }
}

}  // namespace
}  // namespace tako
