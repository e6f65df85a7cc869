// The colour test scene as authored content: its buttons flash the level's end button and stop the flash, through
// the scene's own bindings, fields and prefabs (content/README.md shows how to take its screenshots).

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "GameContent.h"
#include "camera/ColorTransform.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/ui/Button.h"
#include "world/OneMaterialMan.h"

namespace tako::test {
namespace {

constexpr double kFrame = 0.05;

class ColourDemoScene : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Engine::Instance().Reset();
        levelc::RegisterGameTypesForChecks();
        Resources::SetContentRoot(TAKO_CONTENT_DIR);
        const std::optional<std::string> text = Resources::LoadText("scenes/ColourDemo");
        ASSERT_TRUE(text.has_value());
        ASSERT_TRUE(SceneLoader::Build(*text, "scenes/ColourDemo.json").Ok);
        Frames(2);
        _slots = Get<OneMaterialMan>("EndButton/Mesh");
        ASSERT_NE(_slots, nullptr);
        ASSERT_EQ(_slots->colors.size(), 1u);
        _authored = _slots->colors[0];
    }
    void TearDown() override {
        Engine::Instance().Reset();
        Resources::Reset();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Engine::Instance().Frame(kFrame);
        }
    }
    template <typename T>
    static T* Get(const char* path) {
        SceneObject* object = SceneObject::Find(path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    static void Click(const char* path) {
        Button* button = Get<Button>(path);
        ASSERT_NE(button, nullptr) << path;
        button->Click();
    }
    // How far the slot stands from white, summed over the channels.
    float FromWhite() const {
        const Color c = _slots->colors[0];
        return std::abs(1.0f - c.r) + std::abs(1.0f - c.g) + std::abs(1.0f - c.b);
    }

    OneMaterialMan* _slots = nullptr;
    Color _authored;
};

TEST_F(ColourDemoScene, FlashButtonBrightensTheEndButtonAndStopPutsItsColourBack) {
    const float start = FromWhite();
    ASSERT_GT(start, 0.5f) << "the authored colour is far from the flash's white";
    Click("UI/FlashButton");
    const auto* transform = Get<ColorTransform>("EndButton");
    ASSERT_NE(transform, nullptr);
    EXPECT_TRUE(transform->IsFlashing());

    // A pass is 0.8 s, 16 frames: it brightens to white by the end of the first pass and darkens back over the
    // second.
    float whitest = start;
    int whitestFrame = 0;
    for (int frame = 1; frame <= 32; ++frame) {
        Frames(1);
        if (FromWhite() < whitest) {
            whitest = FromWhite();
            whitestFrame = frame;
        }
    }
    EXPECT_LT(whitest, 0.02f);
    EXPECT_GE(whitestFrame, 14);
    EXPECT_LE(whitestFrame, 18);
    EXPECT_GT(FromWhite(), 0.8f * start) << "back near the authored colour after two passes";

    Click("UI/StopButton");
    Frames(1);
    EXPECT_FALSE(transform->IsFlashing());
    EXPECT_EQ(_slots->colors[0], _authored);
    Frames(10);
    EXPECT_EQ(_slots->colors[0], _authored) << "nothing flashes after the stop";
}

}  // namespace
}  // namespace tako::test
