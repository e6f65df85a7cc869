/*
 * Holds the base fixture that render tests derive from, with shortcuts to run a frame, reach the
 * null backend and make a camera. It resets the engine before and after each test, since engine,
 * screen and render system are shared by the whole process.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"

namespace tako::test {

// A fresh world, a 1280x720 screen and the render system with a recording null backend.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterCoreTypes();
        RegisterRenderTypes();
        // Runs for each suite that derives from this fixture, but the flag is shared by them, so
        // the render system is added to the engine once.
        static bool added = false;
        if (!added) {
            Engine::Instance().AddSystem(RenderSystem::Instance());
            added = true;
        }
    }
    void SetUp() override {
        Engine::Instance().Reset();
        Screen::SetSize(1280, 720);
        Shader::ClearGlobals();
        // Null selects the default backend, the one Null() returns and the next lines set to
        // record.
        RenderSystem::Instance().SetBackend(nullptr);
        Null().SetRecording(true);
        Null().ClearRecording();
    }
    void TearDown() override {
        Engine::Instance().Reset();
        Null().SetRecording(false);
        Null().ClearRecording();
    }

    static NullRenderBackend& Null() { return RenderSystem::Instance().DefaultBackend(); }
    static void Frame(double dt = 1.0 / 60.0) { Engine::Instance().Frame(dt); }

    static Camera& MakeCamera(const char* name = "Main", Vec3 position = {}, Quat rotation = Quat::Identity(),
                              float size = 5.0f) {
        SceneObject& o = SceneObject::Create(name);
        o.SetTag("MainCamera");
        o.GetTransform().SetPositionAndRotation(position, rotation);
        Camera& c = o.AddComponent<Camera>();
        c.SetOrthographicSize(size);
        return c;
    }
};

}  // namespace tako::test
