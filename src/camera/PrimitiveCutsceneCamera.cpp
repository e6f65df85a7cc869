/*
 * Moves the camera toward targetPos frame by frame, while MoveCamera chooses the next target or
 * hands over to the LevelManager. The two work through isMoving: Update derives it from the
 * position, and MoveCamera refuses to advance while it is set.
 */
#include "camera/PrimitiveCutsceneCamera.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "startup/LevelManager.h"

namespace tako {

void PrimitiveCutsceneCamera::Fields(FieldList<PrimitiveCutsceneCamera>& f) {
    f.Add("numOfImages", &PrimitiveCutsceneCamera::numOfImages)
        .Add("speed", &PrimitiveCutsceneCamera::speed)
        .Add("distanceToNextImages", &PrimitiveCutsceneCamera::distanceToNextImages)
        .Add("isMoving", &PrimitiveCutsceneCamera::isMoving)
        .Add("targetPos", &PrimitiveCutsceneCamera::targetPos)
        .Add("curImageIndex", &PrimitiveCutsceneCamera::curImageIndex);
}

void PrimitiveCutsceneCamera::Start() {
    if (SceneObject* manager = SceneObject::Find("LevelManager")) {
        _levelManager = manager->GetComponent<LevelManager>();
    }
    // Without a manager the camera still slides between pictures; only the change of scene after
    // the last one does not happen.
    if (!_levelManager) {
        Log::Warning("PrimitiveCutsceneCamera: no LevelManager found");
    }
}

void PrimitiveCutsceneCamera::Update() {
    Transform& transform = GetTransform();
    const Vec3 position = transform.Position();
    // Arrival is judged by x alone, so y and z are approached only while x still differs.
    if (position.x == targetPos.x) {
        isMoving = false;
    } else {
        isMoving = true;
        transform.SetPosition(tako::MoveTowards(position, targetPos, speed * Time::Delta()));
    }
}

void PrimitiveCutsceneCamera::MoveCamera() {
    if (isMoving || _isLeaving) {
        return;
    }
    // With numOfImages 3 and a start at index 0, the first two accepted calls slide the camera and
    // the third asks for the next scene.
    curImageIndex += 1;
    if (curImageIndex == numOfImages) {
        // The last picture: no further advance while the next scene loads.
        _isLeaving = true;
        // Update clears isMoving again once the camera stands at its target, so _isLeaving is what
        // keeps later calls out.
        isMoving = true;
        if (LevelManager* manager = _levelManager.Get()) {
            manager->SetCurrentLevelIndex(manager->CurrentLevelIndex() + 1);
            manager->NextLevel();
        }
        return;
    }
    // The step is added to the old target and not to the camera's position, so the spacing of the
    // pictures stays exact.
    targetPos = Vec3(targetPos.x + distanceToNextImages, 0.0f, -10.0f);
}

}  // namespace tako
