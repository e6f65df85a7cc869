/*
 * Runs engine frames against two camera components: one switches the main camera's depth texture
 * mode, the other gives its camera a depth render target and publishes it as a global shader
 * texture chosen by a player selection. DepthCamera builds the second kind, and the tests compare
 * its target with the shader globals, also across a change of screen size.
 */
#include <gtest/gtest.h>

#include <string>

#include "camera/CameraDepthMode.h"
#include "camera/CameraDepthTextureMode.h"
#include "tests/camera/CameraSceneFixture.h"

namespace tako::test {
namespace {

using CameraDepthTest = CameraSceneFixture;

TEST_F(CameraDepthTest, DepthModeIsSetBeforeTheFirstFrame) {
    CameraDepthMode& mode = MainCamera().Owner().AddComponent<CameraDepthMode>();
    // Adding the component leaves the mode at None; the switch happens while the first frame runs.
    EXPECT_EQ(MainCamera().GetDepthTextureMode(), DepthTextureMode::None);
    Frames(1);
    EXPECT_EQ(MainCamera().GetDepthTextureMode(), DepthTextureMode::Depth);
    (void)mode;
}

// A world's depth camera on its own object, made with a selection (authored before it is created).
CameraDepthTextureMode& DepthCamera(PlayerSelection selection) {
    SceneObject& object = SceneObject::Create("DepthCamera");
    // Inactive while it is put together, so that activation finds the selection already set.
    object.SetActive(false);
    object.AddComponent<Camera>();
    CameraDepthTextureMode& mode = object.AddComponent<CameraDepthTextureMode>();
    mode.SetSelection(selection);
    object.SetActive(true);
    return mode;
}

TEST_F(CameraDepthTest, EachWorldPublishesItsDepthTextureUnderItsOwnName) {
    struct Case {
        PlayerSelection selection;
        const char* published;  // null: nothing
    };
    const Case cases[] = {
        {PlayerSelection::INSIDE_PLUM, "_InsideDepthTexture"},
        {PlayerSelection::OUTSIDE_PLUM, "_OutsideDepthTexture"},
        {PlayerSelection::NO_SELECTION, nullptr},
        {PlayerSelection::CONDUCTOR, nullptr},
    };
    for (const Case& c : cases) {
        // TearDown clears the shader globals, so a texture published by the previous case cannot
        // upset the null checks.
        TearDown();
        SetUp();
        CameraDepthTextureMode& mode = DepthCamera(c.selection);
        const std::string label = c.published != nullptr ? c.published : "nothing";
        ASSERT_NE(mode.Target(), nullptr) << label;
        EXPECT_EQ(mode.Target()->Width(), 1280) << label;
        EXPECT_EQ(mode.Target()->Height(), 720) << label;
        EXPECT_EQ(mode.Target()->DepthBits(), 24) << label;
        EXPECT_EQ(mode.Target()->Format(), RenderTextureFormat::Depth) << label;
        Frames(1);
        for (const char* name : {"_InsideDepthTexture", "_OutsideDepthTexture"}) {
            // Null is tested first because a std::string must not be compared with a null pointer.
            // For INSIDE_PLUM the first name expects the target and the second expects nullptr.
            const bool expected = c.published != nullptr && std::string(name) == c.published;
            EXPECT_EQ(Shader::GetGlobalTexture(name), expected ? mode.Target() : nullptr) << label << ": " << name;
        }
        EXPECT_EQ(mode.GetComponent<Camera>()->TargetTexture(), mode.Target()) << label << ": drawn into it";
    }
}

TEST_F(CameraDepthTest, TheDepthTextureFollowsTheScreenSize) {
    CameraDepthTextureMode& mode = DepthCamera(PlayerSelection::OUTSIDE_PLUM);
    Frames(1);
    RenderTexture* texture = mode.Target();
    const int generation = texture->Generation();
    Screen::SetSize(1920, 1080);
    Frames(1);
    ASSERT_EQ(mode.Target(), texture) << "the published texture is the one resized";
    EXPECT_EQ(texture->Width(), 1920);
    EXPECT_EQ(texture->Height(), 1080);
    EXPECT_NE(texture->Generation(), generation) << "its old storage is dropped";
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_EQ(Shader::GetGlobalTexture("_OutsideDepthTexture"), texture);
    Frames(1);
    // One resize over two frames may add just one: a count of 1 before it must end at 2, not 3.
    EXPECT_EQ(texture->Generation(), generation + 1) << "unchanged size, unchanged storage";
}

}  // namespace
}  // namespace tako::test
