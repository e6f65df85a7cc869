#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/GameLevelManager.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/render/Camera.h"
#include "platform/services/PlatformKind.h"
#include "player/ISnapObserver.h"
#include "player/ISwippableObserver.h"
#include "player/ITapObserver.h"
#include "player/ITappable.h"
#include "player/MechanicManager.h"
#include "player/PlayerInput.h"
#include "player/Slider.h"
#include "player/SliderPlane.h"

namespace tako::test {

// Calls heard by the test observers and tappables, as "name.Call", in order.
std::vector<std::string>& Heard();

// A swipe observer that records its calls and the input's DeltaAngle at each step.
class SwipeRecorder : public Component, public ISwippableObserver {
    TAKO_COMPONENT(SwipeRecorder, Component)

public:
    bool CanSwipe() const override { return _canSwipe; }
    void SetCanSwipe(bool canSwipe) override { _canSwipe = canSwipe; }
    void OnSwipeEnter(PlayerInput& input) override;
    void OnSwiping(PlayerInput& input) override;
    void OnSwipeRelease(PlayerInput& input) override;

    std::vector<float> deltaAngles;
    // Closes the input's swipe gate inside OnSwipeEnter.
    bool closeGateOnEnter = false;
    // When set, its slider position is read at each release.
    const Slider* slider = nullptr;
    std::vector<float> positionsAtRelease;

private:
    bool _canSwipe = true;
};

class TapRecorder : public Component, public ITapObserver {
    TAKO_COMPONENT(TapRecorder, Component)

public:
    void OnNotifyTapStart(Vec3 pointerPosition) override;
    void OnNotifyTapEnd() override;
};

class SnapRecorder : public Component, public ISnapObserver {
    TAKO_COMPONENT(SnapRecorder, Component)

public:
    void OnSnapEnter(MechanicManager&) override { ++enters; }
    void OnSnapping(MechanicManager&) override { ++snapping; }
    void OnSnapRelease(MechanicManager&) override { ++releases; }

    int enters = 0;
    int snapping = 0;
    int releases = 0;
};

// Something a press can select; records the selection calls and the input's tap count at OnSelectEnd.
class TestTappable : public Component, public ITappable {
    TAKO_COMPONENT(TestTappable, Component)

public:
    bool IsTappable() const override { return _isTappable; }
    void SetIsTappable(bool isTappable) override { _isTappable = isTappable; }
    void OnSelectEnter(PlayerInput& input) override;
    void OnSelectEnd(PlayerInput& input) override;
    void OnDeselectEnter(PlayerInput& input) override;

    int tapCountAtEnd = -1;

private:
    bool _isTappable = true;
};

// Which source the frame's "InputManager" carries.
enum class Source { Plain, Touch, Mouse, Both };

struct FrameOptions {
    float orthographicSize = 35.0f;
    float startAngle = 0.0f;  // the view angle; _startRotation is its negative
    bool wrapLeftToRight = true;
    bool wrapRightToLeft = true;
    float cubeLength = 5.0f;
    Source source = Source::Plain;
    PlatformKind platform = PlatformKind::Desktop;
};

// The level's input frame built in code, as a level scene lays it out: "Camera/Main" (orthographic, rotation
// (35.264, 45, 0)), "MechanicManager", and "InputManager" (camera rest pose, 80 ahead)
// with its corner and centre markers and the child "Slider" with four faces (F0, F2 inside; F1, F3 outside),
// four markers on the box's vertical edges and the swipe-angle references "Front/LeftCorner" and
// "Front/RightCorner". Screen 1280x720.
class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void BuildFrame(const FrameOptions& options = {});
    // Runs frames of `dt` seconds (one fixed step of 0.02 s per frame at the default).
    static void Frames(int n, double dt = 0.02);

    // A tappable sphere (radius 1, layer "Node") on the press ray through `screen`, `depth` units from the camera.
    TestTappable& AddTappable(const std::string& name, Vec2 screen, float depth, bool tappable = true);
    // A sphere collider on layer "Node" at that place, with no tappable component.
    SceneObject& AddPlainHit(const std::string& name, Vec2 screen, float depth);
    Vec3 OnPressRay(Vec2 screen, float depth) const;

    SwipeRecorder& AddSwipeRecorder(const std::string& name);

    // Sets an authored field by its name (what the scene loader does).
    template <class V>
    static void SetField(Component& component, const char* name, const V& value) {
        const FieldInfo* field = component.GetTypeInfo().FindField(name);
        ASSERT_NE(field, nullptr) << name;
        field->modify(OwnerPointer(component), [&value](void* target) { *static_cast<V*>(target) = value; });
    }

    static Vec2 Centre() { return {640.0f, 360.0f}; }

    Camera* _camera = nullptr;
    MechanicManager* _mechanic = nullptr;
    SceneObject* _inputObject = nullptr;
    PlayerInput* _input = nullptr;
    Slider* _slider = nullptr;
    std::vector<SliderPlane*> _faces;
};

}  // namespace tako::test
