/*
 * Fits a quad to an orthographic camera by recomputing its scale each frame. Start warns once
 * about a missing reference, and Update then skips its work silently.
 */
#include "camera/ScaleQuadToOrthographicSize.h"

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"

namespace tako {

void ScaleQuadToOrthographicSize::Fields(FieldList<ScaleQuadToOrthographicSize>& f) {
    f.Add("cam", &ScaleQuadToOrthographicSize::cam)
        .Add("quad", &ScaleQuadToOrthographicSize::quad)
        .Add("scaleToOrthoRatio", &ScaleQuadToOrthographicSize::scaleToOrthoRatio);
}

void ScaleQuadToOrthographicSize::Start() {
    if (!cam || !quad) {
        Log::Warning("ScaleQuadToOrthographicSize on \"" + Name() + "\" needs its camera and its quad");
    }
}

void ScaleQuadToOrthographicSize::Update() {
    const Camera* camera = cam.Get();
    Transform* target = quad.Get();
    if (camera == nullptr || target == nullptr) {
        return;
    }
    // The orthographic size is half the view's height, so a size of 5 with ratio 2 gives a scale
    // of 10.
    const float size = camera->OrthographicSize() * scaleToOrthoRatio;
    // The scale is written only when x differs, so a camera that is not zooming causes no
    // transform changes.
    if (target->LocalScale().x != size) {
        target->SetLocalScale(Vec3{size, size, 1.0f});
    }
}

}  // namespace tako
