#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace tako {

class LevelManager;

// A cutscene camera that slides from picture to picture: MoveCamera() sends it distanceToNextImages further
// along x, and after the last picture the scene's "LevelManager" goes on to the next scene (once).
class PrimitiveCutsceneCamera : public Component {
    TAKO_COMPONENT(PrimitiveCutsceneCamera, Component)

public:
    static void Fields(FieldList<PrimitiveCutsceneCamera>& f);

    void Start() override;
    void Update() override;

    // Advances to the next picture; ignored while the camera moves and once the next scene is asked for.
    void MoveCamera();

    int numOfImages = 0;
    float speed = 0.0f;
    float distanceToNextImages = 0.0f;
    bool isMoving = false;
    Vec3 targetPos{0.0f, 0.0f, -10.0f};
    int curImageIndex = 0;

private:
    Ref<LevelManager> _levelManager;
    bool _isLeaving = false;
};

}  // namespace tako
