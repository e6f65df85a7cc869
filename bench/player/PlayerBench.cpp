// Per-frame cost of the input and the turning view: a resting view, and a touch drag that turns it.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/input/InputSystem.h"
#include "platform/io/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screen.h"
#include "platform/services/System.h"
#include "player/MechanicManager.h"
#include "player/PlayerTypes.h"
#include "player/Slider.h"
#include "player/SliderPlane.h"
#include "player/TouchInput.h"

namespace tako {
namespace {

const char* const kFaceNames[4] = {"F0", "F1", "F2", "F3"};
const char* const kPointNames[4] = {"P0", "P1", "P2", "P3"};

// Sets a field by its registered name through the type information. The name must exist on the
// component, and V must be exactly the field's type, because the void pointer is cast without a
// check.
template <class V>
void SetField(Component& component, const char* name, const V& value) {
    const FieldInfo* field = component.GetTypeInfo().FindField(name);
    field->modify(OwnerPointer(component), [&value](void* target) { *static_cast<V*>(target) = value; });
}

// The level's input frame: main camera, mechanic manager, "InputManager" with a touch source and the slider
// with its four faces and four markers.
void BuildLevelInput() {
    Log::SetConsoleEnabled(false);
    Engine::Instance().Reset();
    ExecutionOrder::Clear();
    // Layers go back to their defaults before the names are looked up below, so an earlier
    // benchmark cannot shift them.
    LayerMask::ResetToDefaults();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterPlayerTypes();
    Screen::SetSize(1280, 720);
    // Fixed, so the run does not depend on the machine it is built for.
    System::SetPlatform(PlatformKind::Android);
    Input::Reset();

    // The isometric angle: 35.264 degrees is the arctangent of 1 over the root of 2. Camera and
    // InputManager share it.
    const Quat rotation = Quat::Euler(35.264f, 45.0f, 0.0f);
    SceneObject& main = SceneObject::Create("Main", &SceneObject::Create("Camera"));
    main.SetTag("MainCamera");
    main.GetTransform().SetRotation(rotation);
    Camera& camera = main.AddComponent<Camera>();
    camera.SetOrthographicSize(35.0f);
    SceneObject::Create("MechanicManager").AddComponent<MechanicManager>();

    SceneObject& input = SceneObject::Create("InputManager");
    // Kept inactive while it is put together, so its components do not come alive before their
    // fields are set. It is switched on at the end.
    input.SetActive(false);
    input.GetTransform().SetPositionAndRotation(camera.Forward() * 80.0f, rotation);
    SceneObject::Create("LeftCorner", &input);
    SceneObject::Create("RightCorner", &input);
    SceneObject::Create("Centre", &input).GetTransform().SetLocalPosition({0.0f, 0.0f, 100.0f});
    SceneObject& sliderObject = SceneObject::Create("Slider", &input);
    const Vec3 normals[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    std::vector<Ref<SliderPlane>> faces;
    for (int i = 0; i < 4; ++i) {
        SceneObject& face = SceneObject::Create(kFaceNames[i], &sliderObject);
        face.SetLayer(LayerMask::NameToLayer("SliderPlane"));
        // Turns the face's local up axis, the thin 0.1 side of its box, onto the outward normal.
        // Face 0 then looks along -z, and the rest follow round the slider.
        face.GetTransform().SetLocalRotation(Quat::FromTo(Vec3::Up(), normals[i]));
        face.AddComponent<BoxCollider>().SetSize({10.0f, 0.1f, 10.0f});
        SliderPlane& plane = face.AddComponent<SliderPlane>();
        // Opposite faces get the same location: F0 and F2 inside, F1 and F3 outside.
        plane.SetLocation(i % 2 == 0 ? PlayerSelection::INSIDE_PLUM : PlayerSelection::OUTSIDE_PLUM);
        faces.emplace_back(&plane);
    }
    std::vector<Ref<Transform>> points;
    // The four corners between neighbouring faces, listed in turn around the slider.
    const Vec3 edges[4] = {{1, 0, 1}, {1, 0, -1}, {-1, 0, -1}, {-1, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        SceneObject& point = SceneObject::Create(kPointNames[i], &sliderObject);
        point.GetTransform().SetLocalPosition(edges[i]);
        points.emplace_back(&point.GetTransform());
    }
    SceneObject& front = SceneObject::Create("Front", &sliderObject);
    // Shares its name with the RightCorner directly below InputManager, so the parent tells them
    // apart.
    SceneObject::Create("RightCorner", &front).GetTransform().SetLocalPosition({20.0f, 0.0f, -20.0f});
    TouchInput& touch = input.AddComponent<TouchInput>();
    // This field takes a mask with the layer's bit set, while SetLayer above takes the layer's
    // index.
    SetField(touch, "LocationLayer", LayerMask::GetMask("SliderPlane"));
    Slider& slider = sliderObject.AddComponent<Slider>();
    SetField(slider, "_startRotation", -45.0f);
    SetField(slider, "_sliderPlane", faces);
    SetField(slider, "_sliderPoints", points);
    input.SetActive(true);
    // One untimed frame gets first-frame work out of the way before measuring.
    Engine::Instance().Frame(1.0 / 60.0);
}

void BM_RestingView(benchmark::State& state) {
    // All benchmarks share one engine, so the system is added for this run only and taken out
    // again at the end.
    Engine::Instance().AddSystem(InputSystem::Instance());
    BuildLevelInput();
    for (auto _ : state) {
        Engine::Instance().Frame(1.0 / 60.0);
    }
    Engine::Instance().Reset();
    Engine::Instance().RemoveSystem(InputSystem::Instance());
}
BENCHMARK(BM_RestingView);

// A finger moving 4 px per frame, lifted and put down again every 120 frames.
void BM_TouchDragTurningTheView(benchmark::State& state) {
    Engine::Instance().AddSystem(InputSystem::Instance());
    BuildLevelInput();
    int frame = 0;
    Vec2 finger{640.0f, 360.0f};
    for (auto _ : state) {
        // Frame 0 puts the finger down, 1 to 118 drag, 119 lifts it, and 120 starts over.
        const int phase = frame % 120;
        if (phase == 0) {
            finger = {640.0f, 360.0f};
            InputInjector::TouchDown(0, finger);
        } else if (phase == 119) {
            InputInjector::TouchUp(0);
        } else {
            // Drags alternate in direction. 118 moves of 4 px go from 640 to 1112 or down to 168,
            // both within the 1280 px screen, and the view turns back and forth.
            finger.x += (frame / 120) % 2 == 0 ? 4.0f : -4.0f;
            InputInjector::TouchMove(0, finger);
        }
        Engine::Instance().Frame(1.0 / 60.0);
        ++frame;
    }
    Engine::Instance().Reset();
    Engine::Instance().RemoveSystem(InputSystem::Instance());
}
BENCHMARK(BM_TouchDragTurningTheView);

}  // namespace
}  // namespace tako
