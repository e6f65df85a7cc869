/*
 * Drives a camera that slides along a row of pictures and, once past the last, asks the level
 * manager for the next level. Each MoveCamera call sets a target and the following frames carry
 * the camera there; calls during a slide do nothing. A recording manager counts the requests, so
 * the scene stays loaded.
 */
#include <gtest/gtest.h>

#include "camera/PrimitiveCutsceneCamera.h"
#include "startup/LevelManager.h"
#include "tests/camera/CameraSceneFixture.h"

namespace tako::test {
namespace {

// Records NextLevel() instead of changing the scene.
class RecordingLevelManager : public LevelManager {
    TAKO_COMPONENT(RecordingLevelManager, LevelManager)

public:
    // Empty, so the base class's own start-up does not run in the test scene.
    void Created() override {}
    void Start() override {}
    void NextLevel() override { ++nextLevels; }

    int nextLevels = 0;
};

class PrimitiveCutsceneCameraTest : public CameraSceneFixture {
protected:
    void SetUp() override {
        CameraSceneFixture::SetUp();
        _manager = &SceneObject::Create("LevelManager").AddComponent<RecordingLevelManager>();
        _manager->SetCurrentLevelIndex(9);
        SceneObject& object = SceneObject::Create("PictureCamera");
        object.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        _pictures = &object.AddComponent<PrimitiveCutsceneCamera>();
        // Three pictures 20 apart stand at x = 0, 20 and 40, so the third move finds none left.
        _pictures->numOfImages = 3;
        _pictures->speed = 16.0f;
        _pictures->distanceToNextImages = 20.0f;
        Frames(1);
    }

    float X() const { return _pictures->GetTransform().Position().x; }

    RecordingLevelManager* _manager = nullptr;
    PrimitiveCutsceneCamera* _pictures = nullptr;
};

TEST_F(PrimitiveCutsceneCameraTest, SlidesToEachPictureThenGoesOnOnce) {
    PrimitiveCutsceneCamera& pictures = *_pictures;
    EXPECT_FALSE(pictures.isMoving);
    pictures.MoveCamera();
    EXPECT_EQ(pictures.curImageIndex, 1);
    EXPECT_EQ(pictures.targetPos, Vec3(20.0f, 0.0f, -10.0f));
    Frames(1);
    EXPECT_TRUE(pictures.isMoving);
    EXPECT_FLOAT_EQ(X(), 2.0f) << "speed times frame time";
    pictures.MoveCamera();
    EXPECT_EQ(pictures.curImageIndex, 1) << "ignored while moving";
    // At 2 units a frame the remaining 18 take 9 frames; the extra ones would show an overshoot.
    Frames(12);
    EXPECT_EQ(X(), 20.0f);
    EXPECT_FALSE(pictures.isMoving);

    pictures.MoveCamera();
    Frames(12);
    EXPECT_EQ(X(), 40.0f);
    EXPECT_EQ(_manager->nextLevels, 0);
    pictures.MoveCamera();  // past the last picture
    EXPECT_EQ(_manager->nextLevels, 1);
    // The recorder leaves the index alone, so the step from 9 to 10 must come from the camera.
    EXPECT_EQ(_manager->CurrentLevelIndex(), 10);
    Frames(2);
    pictures.MoveCamera();
    EXPECT_EQ(_manager->nextLevels, 1) << "once";
    EXPECT_EQ(X(), 40.0f) << "no further picture";
}

}  // namespace
}  // namespace tako::test
