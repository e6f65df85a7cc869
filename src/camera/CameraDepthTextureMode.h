#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/RenderTexture.h"
#include "player/PlayerSelection.h"

namespace tako {

class Camera;

// One world's depth texture for shaders: its camera draws into a render texture of the screen's size (24-bit
// depth, depth format) that is published as the global "_InsideDepthTexture" (INSIDE_PLUM) or
// "_OutsideDepthTexture" (OUTSIDE_PLUM); another selection publishes nothing. Every frame the texture follows
// the screen's size and is published again, and the camera draws into it.
class CameraDepthTextureMode : public Component {
    TAKO_COMPONENT(CameraDepthTextureMode, Component)

public:
    static void Fields(FieldList<CameraDepthTextureMode>& f);

    void Created() override;
    void Start() override;
    void Update() override;

    // The global texture name of a selection; null for anything but the two worlds.
    static const char* GlobalTextureName(PlayerSelection selection);

    PlayerSelection Selection() const { return _selection; }
    void SetSelection(PlayerSelection selection) { _selection = selection; }
    RenderTexture* Target() const { return _target.get(); }

private:
    void MakeTarget();
    void Publish() const;

    PlayerSelection _selection = PlayerSelection::INSIDE_PLUM;
    std::unique_ptr<RenderTexture> _target;
};

}  // namespace tako
