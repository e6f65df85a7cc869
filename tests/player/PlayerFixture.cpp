/*
 * Builds the scene the player tests run in and records what their observers hear. SetUp puts the
 * engine and its global settings into a known state, BuildFrame then creates camera, mechanic
 * manager, input and slider, and the Add helpers place objects on a press ray or attach observers.
 * The recorders write into one shared call log, so the order of calls across different objects can
 * be compared. BuildFrame must run before the Add helpers, because they use the camera and input
 * it stores.
 */
#include "PlayerFixture.h"

#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/io/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screen.h"
#include "platform/services/System.h"
#include "player/KeyboardInput.h"
#include "player/PlayerTypes.h"
#include "player/TouchInput.h"

namespace tako::test {

// One log for the whole process, created on first use. It is returned by reference so that callers
// can clear it as well as read it, and SetUp and TearDown both empty it.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

namespace {

const char* const kFaceNames[4] = {"F0", "F1", "F2", "F3"};
const char* const kPointNames[4] = {"P0", "P1", "P2", "P3"};

void Note(const Component& c, const std::string& call) { Heard().push_back(c.Name() + "." + call); }

// Default stream formatting drops trailing zeros and z is left out, so a press at (320, 360, 0) is
// logged as "(320,360)".
std::string Point(Vec3 p) {
    std::ostringstream out;
    out << "(" << p.x << "," << p.y << ")";
    return out.str();
}

}  // namespace

// The call is logged before the gate closes, so the log still shows the enter that closed it.
void SwipeRecorder::OnSwipeEnter(PlayerInput& input) {
    Note(*this, "Enter");
    if (closeGateOnEnter) {
        input.SetCanSwipe(false);
    }
}
// Adds one angle per "Swiping" entry, so deltaAngles[k] belongs to this recorder's k-th swiping
// call.
void SwipeRecorder::OnSwiping(PlayerInput& input) {
    Note(*this, "Swiping");
    deltaAngles.push_back(input.DeltaAngle());
}
void SwipeRecorder::OnSwipeRelease(PlayerInput&) {
    Note(*this, "Release");
    if (slider != nullptr) {
        positionsAtRelease.push_back(slider->GetSliderPosition());
    }
}

void TapRecorder::OnNotifyTapStart(Vec3 pointerPosition) { Note(*this, "TapStart" + Point(pointerPosition)); }
void TapRecorder::OnNotifyTapEnd() { Note(*this, "TapEnd"); }

void TestTappable::OnSelectEnter(PlayerInput&) { Note(*this, "SelectEnter"); }
// The tap count is read inside the callback, which shows whether the selection is still held while
// it is being ended; afterwards the input may have emptied its list.
void TestTappable::OnSelectEnd(PlayerInput& input) {
    tapCountAtEnd = input.TapCount();
    Note(*this, "SelectEnd");
}
void TestTappable::OnDeselectEnter(PlayerInput&) { Note(*this, "DeselectEnter"); }

// Engine objects go first, then the global settings, and the component types are registered before
// a test creates any component.
void PlayerFixture::SetUp() {
    Log::SetConsoleEnabled(false);
    Engine::Instance().Reset();
    ExecutionOrder::Clear();
    LayerMask::ResetToDefaults();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterPlayerTypes();
    Screen::SetSize(1280, 720);
    Time::SetFixedDelta(0.02f);
    Input::Reset();
    Engine::Instance().AddSystem(InputSystem::Instance());
    Heard().clear();
    // This is static and outlives the slider, so without the reset a test would start with the
    // direction left by the one before.
    Slider::ViewDirection = Vec3{0.0f, 0.0f, 1.0f};
}

// The scene is torn down while the input system is still attached, and only then is the system
// removed. The rest undoes global changes made by BuildFrame or by a test, such as the platform or
// a fixed step of 0.25.
void PlayerFixture::TearDown() {
    Engine::Instance().Reset();
    Engine::Instance().RemoveSystem(InputSystem::Instance());
    Input::Reset();
    System::SetPlatform(std::nullopt);
    Time::SetFixedDelta(0.02f);
    Heard().clear();
}

void PlayerFixture::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) {
        Engine::Instance().Frame(dt);
    }
}

void PlayerFixture::BuildFrame(const FrameOptions& options) {
    // Set before any component exists, so whatever reads the platform on creation or activation
    // sees the requested one.
    System::SetPlatform(options.platform);
    const Quat cameraRotation = Quat::Euler(35.264f, 45.0f, 0.0f);
    SceneObject& cameraRoot = SceneObject::Create("Camera");
    SceneObject& main = SceneObject::Create("Main", &cameraRoot);
    main.SetTag("MainCamera");
    main.GetTransform().SetRotation(cameraRotation);
    _camera = &main.AddComponent<Camera>();
    _camera->SetOrthographic(true);
    _camera->SetOrthographicSize(options.orthographicSize);
    _camera->SetNearClipPlane(0.3f);
    _camera->SetFarClipPlane(2000.0f);

    SceneObject& mechanicObject = SceneObject::Create("MechanicManager");
    _mechanic = &mechanicObject.AddComponent<MechanicManager>();
    // No level manager: the input then takes the platform's main camera and the slider the scene's
    // "MechanicManager".

    // Built inactive so that the authored fields are in place before the components are created.
    SceneObject& input = SceneObject::Create("InputManager");
    input.SetActive(false);
    _inputObject = &input;
    // The camera's position is never set, so 80 units along its forward axis from the origin is 80
    // units in front of it.
    input.GetTransform().SetPositionAndRotation(_camera->Forward() * 80.0f, cameraRotation);
    SceneObject::Create("LeftCorner", &input);
    SceneObject::Create("RightCorner", &input);
    SceneObject::Create("Centre", &input).GetTransform().SetLocalPosition({0.0f, 0.0f, 100.0f});
    SceneObject& sliderObject = SceneObject::Create("Slider", &input);

    // Normals, worlds and kFaceNames share one index. Opposite faces belong to the same world: F0
    // and F2 inside, F1 and F3 outside.
    const Vec3 normals[4] = {{0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}};
    const PlayerSelection worlds[4] = {PlayerSelection::INSIDE_PLUM, PlayerSelection::OUTSIDE_PLUM,
                                       PlayerSelection::INSIDE_PLUM, PlayerSelection::OUTSIDE_PLUM};
    // SetField writes through a cast to the type of the value it is given, so this vector and the
    // points vector must have exactly the type of the slider's field.
    std::vector<Ref<SliderPlane>> faces;
    _faces.clear();
    for (int i = 0; i < 4; ++i) {
        SceneObject& face = SceneObject::Create(kFaceNames[i], &sliderObject);
        face.SetLayer(LayerMask::NameToLayer("SliderPlane"));
        // Turns the box's thin local y axis (0.1) onto the face normal, leaving the 10 by 10 side
        // as the face.
        face.GetTransform().SetLocalRotation(Quat::FromTo(Vec3::Up(), normals[i]));
        face.AddComponent<BoxCollider>().SetSize({10.0f, 0.1f, 10.0f});
        SliderPlane& plane = face.AddComponent<SliderPlane>();
        plane.SetLocation(worlds[i]);
        faces.emplace_back(&plane);
        _faces.push_back(&plane);
    }
    std::vector<Ref<Transform>> points;
    // The signs of x and z name the two faces meeting at each edge: P0 at (1, 1) lies between F1
    // (+x) and F2 (+z).
    const Vec3 edges[4] = {{1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        SceneObject& point = SceneObject::Create(kPointNames[i], &sliderObject);
        point.GetTransform().SetLocalPosition(edges[i]);
        points.emplace_back(&point.GetTransform());
    }
    SceneObject& front = SceneObject::Create("Front", &sliderObject);
    SceneObject::Create("LeftCorner", &front).GetTransform().SetLocalPosition({-20.0f, 0.0f, -20.0f});
    SceneObject::Create("RightCorner", &front).GetTransform().SetLocalPosition({20.0f, 0.0f, -20.0f});

    switch (options.source) {
        case Source::Plain:
            _input = &input.AddComponent<PlayerInput>();
            break;
        case Source::Touch:
            _input = &input.AddComponent<TouchInput>();
            break;
        case Source::Mouse:
            _input = &input.AddComponent<KeyboardInput>();
            break;
        case Source::Both:
            _input = &input.AddComponent<TouchInput>();
            input.AddComponent<KeyboardInput>();
            break;
    }
    SetField(*_input, "LocationLayer", LayerMask::GetMask("SliderPlane"));
    SetField(*_input, "NodeLayer", LayerMask::GetMask("Node", "Friend", "Obstacle", "Player"));
    _slider = &sliderObject.AddComponent<Slider>();
    // Negated because the option is the view angle: a startAngle of 45 is stored as -45.
    SetField(*_slider, "_startRotation", -options.startAngle);
    SetField(*_slider, "_isCanWrapLeftToRight", options.wrapLeftToRight);
    SetField(*_slider, "_isCanWrapRightToLeft", options.wrapRightToLeft);
    SetField(*_slider, "_cubeLengthInWorldUnits", options.cubeLength);
    SetField(*_slider, "_sliderPlane", faces);
    SetField(*_slider, "_sliderPoints", points);

    // Activation comes last, once the masks, slider fields, faces and points are all set.
    input.SetActive(true);
    // With both sources present, _input must point at the one left enabled, or a test would drive
    // a disabled component. If several were enabled, the last one listed would be kept.
    if (options.source == Source::Both) {
        for (PlayerInput* candidate : input.GetComponents<PlayerInput>()) {
            if (candidate->IsEnabled()) {
                _input = candidate;
            }
        }
    }
}

// The camera is orthographic, so press rays are parallel and the screen point changes the origin,
// not the direction.
Vec3 PlayerFixture::OnPressRay(Vec2 screen, float depth) const {
    const Ray ray = _camera->ScreenPointToRay(screen);
    return ray.origin + ray.direction * depth;
}

TestTappable& PlayerFixture::AddTappable(const std::string& name, Vec2 screen, float depth, bool tappable) {
    SceneObject& object = AddPlainHit(name, screen, depth);
    TestTappable& t = object.AddComponent<TestTappable>();
    t.SetIsTappable(tappable);
    return t;
}

// The depth is that of the sphere's centre. With a radius of 1, the ray enters it one unit
// earlier, at 369 for a depth of 370.
SceneObject& PlayerFixture::AddPlainHit(const std::string& name, Vec2 screen, float depth) {
    SceneObject& object = SceneObject::Create(name);
    object.SetLayer(LayerMask::NameToLayer("Node"));
    object.GetTransform().SetPosition(OnPressRay(screen, depth));
    SphereCollider& sphere = object.AddComponent<SphereCollider>();
    sphere.SetRadius(1.0f);
    sphere.SetIsTrigger(true);
    return object;
}

// The recorder goes to the input current at this moment; a later BuildFrame creates a new input
// that does not know it.
SwipeRecorder& PlayerFixture::AddSwipeRecorder(const std::string& name) {
    SwipeRecorder& recorder = SceneObject::Create(name).AddComponent<SwipeRecorder>();
    _input->AddObserver(recorder);
    return recorder;
}

}  // namespace tako::test
