#pragma once

// A scene with only the level's main camera: "Camera/Main", tagged "MainCamera", orthographic at size 35 with
// the levels' isometric rotation, carrying a CameraAPI. Frames of 1/8 s keep timed progress exact.

#include <gtest/gtest.h>

#include "camera/CameraAPI.h"
#include "camera/CameraTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/math/Quat.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"

namespace tako::test {

class CameraSceneFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.125;
    static constexpr float kRestSize = 35.0f;
    static inline const Vec3 kRestPosition{-207.7264f, 230.2264f, -217.7264f};
    static inline const Quat kRestRotation = Quat::Euler(35.264f, 45.0f, 0.0f);

    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Engine::Instance().Reset();
        ExecutionOrder::Clear();
        Shader::ClearGlobals();
        Screen::SetSize(1280, 720);
        RegisterCameraTypes();
        SceneObject& root = SceneObject::Create("Camera");
        SceneObject& main = SceneObject::Create("Main", &root);
        main.SetTag("MainCamera");
        main.GetTransform().SetPositionAndRotation(kRestPosition, kRestRotation);
        _camera = &main.AddComponent<Camera>();
        _camera->SetOrthographic(true);
        _camera->SetOrthographicSize(kRestSize);
        _api = &main.AddComponent<CameraAPI>();
    }

    void TearDown() override {
        Engine::Instance().Reset();
        Shader::ClearGlobals();
        Screen::SetSize(1280, 720);
    }

    static void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            Engine::Instance().Frame(dt);
        }
    }

    Camera& MainCamera() const { return *_camera; }
    CameraAPI& Api() const { return *_api; }
    Transform& Eye() const { return _camera->GetTransform(); }

    // A point off the camera's view axis by (right, up) world units, `depth` units ahead.
    Vec3 OffAxis(float right, float up, float depth = 300.0f) const {
        const Transform& eye = Eye();
        return eye.Position() + eye.Right() * right + eye.Up() * up + eye.Forward() * depth;
    }

private:
    Camera* _camera = nullptr;
    CameraAPI* _api = nullptr;
};

}  // namespace tako::test
