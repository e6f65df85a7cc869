/*
 * Keeps one depth render texture at the screen's size and shares it with shaders under a global
 * name that depends on the selection. Created makes the texture and Start publishes it, so it is
 * available before the first Update. Update repeats both steps and then points the camera at the
 * texture.
 */
#include "camera/CameraDepthTextureMode.h"

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"

namespace tako {

void CameraDepthTextureMode::Fields(FieldList<CameraDepthTextureMode>& f) {
    f.Enum("_selection", &CameraDepthTextureMode::_selection, PlayerSelectionNames());
}

const char* CameraDepthTextureMode::GlobalTextureName(PlayerSelection selection) {
    switch (selection) {
        case PlayerSelection::INSIDE_PLUM: return "_InsideDepthTexture";
        case PlayerSelection::OUTSIDE_PLUM: return "_OutsideDepthTexture";
        default: return nullptr;
    }
}

void CameraDepthTextureMode::Created() { MakeTarget(); }

void CameraDepthTextureMode::Start() { Publish(); }

void CameraDepthTextureMode::MakeTarget() {
    // The screen's size, which is what the camera draws at without a target of its own.
    const int width = Screen::Width();
    const int height = Screen::Height();
    if (_target == nullptr) {
        const char* name = GlobalTextureName(_selection);
        // A selection without a global name still gets a texture for its camera, under a fallback
        // name.
        _target = std::make_unique<RenderTexture>(width, height, 24, RenderTextureFormat::Depth,
                                                  name != nullptr ? name : "DepthTexture");
    } else if (_target->Width() != width || _target->Height() != height) {
        // Resizes the existing object instead of making a new one, so pointers handed out by
        // Target stay valid.
        _target->Release();
        _target->Resize(width, height);
    }
    _target->Create();
}

void CameraDepthTextureMode::Publish() const {
    if (const char* name = GlobalTextureName(_selection)) {
        Shader::SetGlobalTexture(name, _target.get());
    }
}

void CameraDepthTextureMode::Update() {
    MakeTarget();
    Publish();
    if (Camera* camera = GetComponent<Camera>()) {
        camera->SetTargetTexture(_target.get());
    }
}

}  // namespace tako
