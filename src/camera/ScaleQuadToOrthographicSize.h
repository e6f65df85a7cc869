#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tako {

class Camera;
class Transform;

// Keeps a backdrop quad as large as the camera's view: its x and y scale follow the orthographic size times
// scaleToOrthoRatio (2 fills the view's height), also while the camera zooms.
class ScaleQuadToOrthographicSize : public Component {
    TAKO_COMPONENT(ScaleQuadToOrthographicSize, Component)

public:
    static void Fields(FieldList<ScaleQuadToOrthographicSize>& f);

    void Start() override;
    void Update() override;

    Ref<Camera> cam;
    Ref<Transform> quad;
    float scaleToOrthoRatio = 2.0f;
};

}  // namespace tako
