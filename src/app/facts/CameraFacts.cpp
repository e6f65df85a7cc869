/*
 * Compares the main camera's size and position with values from a script. Each check parses its
 * arguments first and then finds the camera by path again, so no pointer is held between calls. A
 * missing object gives a failed result, not an exception.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RunnerFacts.h"
#include "app/facts/FactArgs.h"
#include "app/facts/GameFacts.h"
#include "camera/CameraZoom.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace tako {

namespace {

constexpr const char* kMainCamera = "Camera/Main";

// Finds the camera even when its object is inactive. Null covers both a missing object and an
// object without a Camera.
Camera* MainCamera() {
    SceneObject* object = FindObjectAnyState(kMainCamera);
    return object != nullptr ? object->GetComponent<Camera>() : nullptr;
}

FactResult CameraSize(const std::vector<std::string>& args, const FactContext&) {
    const FactNumber wanted = FactNumber::Parse(args, 0.001f);
    const Camera* camera = MainCamera();
    if (camera == nullptr) return FactResult::Fail("no Camera at Camera/Main");
    const float size = camera->OrthographicSize();
    return wanted.Check(size, "the camera size is " + FactText(size));
}

FactResult CameraSizeWithin(const std::vector<std::string>& args, const FactContext&) {
    if (args.size() != 2) throw std::invalid_argument("wrong argument count");
    const float low = ParseFactNumber(args[0]);
    const float high = ParseFactNumber(args[1]);
    // Reversed bounds could never hold, so they count as a usage error.
    if (low > high) throw std::invalid_argument("MIN is above MAX");
    const Camera* camera = MainCamera();
    if (camera == nullptr) return FactResult::Fail("no Camera at Camera/Main");
    const float size = camera->OrthographicSize();
    const std::string found = "the camera size is " + FactText(size);
    // Both ends are inclusive and there is no tolerance.
    return size >= low && size <= high ? FactResult::Pass(found) : FactResult::Fail(found);
}

// The share of the way the camera has moved from its rest position toward centring the tracked object, across
// the view: 0 at rest, 1 with the object in the middle of the screen.
FactResult CameraLean(const std::vector<std::string>& args, const FactContext&) {
    const FactNumber wanted = FactNumber::Parse(args, 0.01f);
    const Camera* camera = MainCamera();
    const CameraZoom* zoom = camera != nullptr ? camera->GetComponent<CameraZoom>() : nullptr;
    if (zoom == nullptr) return FactResult::Fail("no CameraZoom at Camera/Main");
    const SceneObject* tracked = zoom->TrackedObject.Get();
    if (tracked == nullptr) return FactResult::Fail("the camera tracks nothing");
    const Vec3 forward = camera->Forward();
    // Removes the part of v along the view direction, which leaves movement across the screen.
    // This relies on forward having length 1.
    const auto across = [forward](Vec3 v) { return v - forward * Dot(v, forward); };
    const Vec3 target = tracked->GetTransform().Position();
    const Vec3 full = across(target - zoom->CameraOrigin());
    // Guards the division below: full is under 0.001 long here, so its squared length is close to
    // 0.
    if (full.SqrMagnitude() < 1e-6f) {
        return FactResult::Fail(tracked->Name() + " lies on the camera's rest axis: the lean is not defined");
    }
    const Vec3 moved = across(camera->GetTransform().Position() - zoom->CameraOrigin());
    // Projects the camera's move onto the full way. With full (10, 0, 0) and moved (4, 3, 0) the
    // share is 40 / 100 = 0.4; the sideways 3 does not count. The result is not clamped, so it can
    // be below 0 or above 1.
    const float share = Dot(moved, full) / Dot(full, full);
    return wanted.Check(share, "the camera leans " + FactText(share) + " of the way toward " + tracked->Name());
}

}  // namespace

void RegisterCameraFacts() {
    RunnerFacts::Register("camera-size", "expect camera-size SIZE [TOLERANCE]", CameraSize);
    RunnerFacts::Register("camera-size-within", "expect camera-size-within MIN MAX", CameraSizeWithin);
    RunnerFacts::Register("camera-lean", "expect camera-lean SHARE [TOLERANCE]", CameraLean);
}

}  // namespace tako
