/*
 * Chooses where a level's orthographic camera stands and how much it shows, and leaves the actual
 * moving and zooming to CameraAPI. Start measures the level's cubes, widens the zoom range if they
 * do not fit the screen and works out a rest origin. Update snaps the camera to its target during
 * the first frames, and LateUpdate chases or tracks it. Fully zoomed out the target is the origin,
 * and zooming in leans it toward the tracked object.
 */
#include "camera/CameraZoom.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "camera/CameraAPI.h"
#include "level/GameLevelManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Quat.h"
#include "platform/render/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "player/MechanicManager.h"
#include "player/PlayerInput.h"
#include "save/GameRecords.h"
#include "world/Cube.h"

namespace tako {

namespace {

// Pinch deltas come in units of 0.02 per pixel of finger distance (the touch source's scale), so with this share
// of the screen's diagonal a pinch over a quarter of the diagonal moves the size by ZoomDamper of the range.
constexpr float kPinchUnitsPerDiagonal = 0.005f;

// Of `v`, the point on the plane along the plane's normal.
Vec3 OntoPlane(Vec3 v, const PlaneVector& plane) { return v - plane.normal * Dot(v - plane.point, plane.normal); }

// The fit of world boxes seen by an orthographic camera at `cameraPosition` turned by `rotation`, for a screen of
// `aspect` (width / height) and a start size (half the screen's height in world units).
CameraZoom::ScreenFit FitBoxes(const std::vector<Bounds>& boxes, Vec3 cameraPosition, Quat rotation, float aspect,
                               float startSize) {
    CameraZoom::ScreenFit fit;
    // Leaves the fit at its defaults and keeps the divisions below away from zero.
    if (boxes.empty() || aspect <= 0.0f || startSize <= 0.0f) {
        return fit;
    }
    const Vec3 right = rotation * Vec3::Right();
    const Vec3 up = rotation * Vec3::Up();
    // The inverted infinities let the first corner set all four extents.
    float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (const Bounds& box : boxes) {
        // Measured along the camera's own right and up axes, where any of the eight corners can be
        // the outermost one. Depth is left out because it does not change size in an orthographic
        // view.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 p = box.Corner(corner);
            const float x = Dot(p - cameraPosition, right);
            const float y = Dot(p - cameraPosition, up);
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // Half the screen height, in world units, that holds the level within the share on both axes.
    const float needed = std::max((y1 - y0) * 0.5f, (x1 - x0) * 0.5f / aspect) / CameraZoom::FitShare;
    // A level 30 high and 80 wide at an aspect of 2 needs max(15, 20) = 20 before the share is
    // applied. The factor never drops below 1, so a small level does not tighten the zoom: a
    // needed size of 30 against a start size of 20 gives 1.5, and 15 gives 1.
    fit.factor = std::max(1.0f, needed / startSize);
    fit.centre = cameraPosition + right * ((x0 + x1) * 0.5f) + up * ((y0 + y1) * 0.5f);
    return fit;
}

}  // namespace

void CameraZoom::Fields(FieldList<CameraZoom>& f) {
    f.Add("ZoomOnStart", &CameraZoom::ZoomOnStart)
        .Add("FitLevelOnStart", &CameraZoom::FitLevelOnStart)
        .Add("ZoomToSize", &CameraZoom::ZoomToSize)
        .Add("ZoomDuration", &CameraZoom::ZoomDuration)
        .Add("ZoomDamper", &CameraZoom::ZoomDamper)
        .Add("CameraChaseSpeed", &CameraZoom::CameraChaseSpeed)
        .Add("ChaseOffset", &CameraZoom::ChaseOffset)
        .Add("IsTrackObject", &CameraZoom::IsTrackObject)
        .Add("IsTrackCurrentSelected", &CameraZoom::IsTrackCurrentSelected)
        .Add("TrackedObject", &CameraZoom::TrackedObject);
}

void CameraZoom::Created() {
    _canPinch = true;
    // Without this object the reference stays null, which the later uses check for.
    if (SceneObject* level = SceneObject::Find("GameLevelManager")) {
        _levelManager = level->GetComponent<GameLevelManager>();
    }
    _cameraOrigin = GetTransform().Position();
    _cameraMoveState = State::Moving;
    _sceneFrames = 0;
    // Read once, so changing the setting does not affect a component that already exists.
    _reduceMotion = GameRecords::ReduceMotion();
}

void CameraZoom::Start() {
    GameLevelManager* level = _levelManager.Get();
    if (PlayerInput* input = level != nullptr ? level->PlayerInput() : nullptr) {
        input->AddPinchObserver(*this);
    }
    _mainCamera = level != nullptr && level->MainCamera() != nullptr ? level->MainCamera() : GetComponent<Camera>();
    const Camera* camera = _mainCamera.Get();
    _cameraAPI = camera != nullptr ? camera->GetComponent<CameraAPI>() : nullptr;
    if (camera != nullptr) {
        // Fixed from the camera's starting pose; later targets are projected onto this plane,
        // which keeps the camera's depth constant.
        _cameraPlane = PlaneVector(camera->GetTransform().Position(), camera->Forward());
    }
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    _diagonalLength = kPinchUnitsPerDiagonal * std::sqrt(width * width + height * height);
    // Has to come before ApplyFit, because CentreLevel leaves the origin alone when there is no
    // tracked object.
    TrackCurrentSelected();
    ApplyFit();
    if (ZoomOnStart) {
        if (CameraAPI* api = _cameraAPI.Get()) {
            api->CameraZoom(FittedZoomToSize(), ZoomDuration, CameraAPI::LerpType::Linear);
        }
    }
}

void CameraZoom::TrackCurrentSelected() {
    const GameLevelManager* level = _levelManager.Get();
    if (const MechanicManager* mechanic = level != nullptr ? level->MechanicManager() : nullptr) {
        TrackedObject = mechanic->CurrentSelected();
    }
}

// Gives 0 at the smallest size and 1 at the largest: with limits of 10 and 30, a size of 15 gives
// 0.25. Without a camera it counts as fully zoomed out.
float CameraZoom::ZoomRatio() const {
    const Camera* camera = _mainCamera.Get();
    if (camera == nullptr) {
        return 1.0f;
    }
    return Clamp01((camera->OrthographicSize() - _minOrthographicSize) / (_maxOrthographicSize - _minOrthographicSize));
}

float CameraZoom::ChaseSpeed() const {
    const float ratio = std::fmax(ZoomRatio(), MinChaseZoomRatio);
    return (1.0f / ratio + 0.01f) * CameraChaseSpeed;
}

Vec3 CameraZoom::LeanPoint(const SceneObject& player) const {
    const Vec3 position = player.GetTransform().Position();
    if (!_reduceMotion) {
        return position;
    }
    // With reduced motion the first position asked for is kept and returned from then on, so the
    // camera does not follow the player's steps.
    if (!_stillPoint) {
        _stillPoint = position;
    }
    return *_stillPoint;
}

Vec3 CameraZoom::GetCameraPositionOfTrackedObject(const SceneObject& player, float zoomRatio) const {
    // With the origin at x = 0, the player at x = 10 and a ratio of 0.25, the camera leans to x =
    // 7.5.
    const Vec3 lean = _cameraOrigin + (1.0f - zoomRatio) * (LeanPoint(player) - _cameraOrigin);
    return OntoPlane(lean, _cameraPlane);
}

Vec3 CameraZoom::GetCameraPlaneVector(Vec3 viewportPosition) const {
    const Camera* camera = _mainCamera.Get();
    if (camera == nullptr) {
        return Vec3::Zero();
    }
    // Unlike OntoPlane this uses only the normal and not the plane's point, so the result has no
    // part along the view direction.
    return ProjectOnPlane(camera->ViewportToWorldPoint(viewportPosition), _cameraPlane.normal);
}

// --- fitting the screen ---

const CameraZoom::ScreenFit& CameraZoom::FitToScreen() {
    // Measuring visits each cube and its renderers, so the result is kept until FollowScreenSize
    // clears the flag.
    if (_fitDone) {
        return _fit;
    }
    _fitDone = true;
    // Recorded before the early returns, so FollowScreenSize can tell a real size change even when
    // no fit was made.
    _fitWidth = Screen::Width();
    _fitHeight = Screen::Height();
    if (!FitLevelOnStart) {
        return _fit;
    }
    const GameLevelManager* level = _levelManager.Get();
    const Camera* camera =
        level != nullptr && level->MainCamera() != nullptr ? level->MainCamera() : GetComponent<Camera>();
    if (camera == nullptr) {
        return _fit;
    }
    std::vector<Bounds> boxes;
    for (const Cube* cube : FindAllOfType<Cube>(true)) {
        for (const MeshRenderer* renderer : cube->GetComponentsInChildren<MeshRenderer>(true)) {
            boxes.push_back(renderer->WorldBounds());
        }
    }
    const Transform& view = camera->GetTransform();
    _fit = FitBoxes(boxes, view.Position(), view.Rotation(), camera->Aspect(), ZoomToSize);
    return _fit;
}

void CameraZoom::ApplyFit() {
    const ScreenFit& fit = FitToScreen();
    // Scaled from the unscaled limits and not from the previous result, so repeated fits do not
    // compound.
    _minOrthographicSize = MinOrthographicSize * fit.factor;
    _maxOrthographicSize = MaxOrthographicSize * fit.factor;
    CentreLevel();
}

void CameraZoom::FollowScreenSize() {
    if (!_fitDone || (Screen::Width() == _fitWidth && Screen::Height() == _fitHeight)) {
        return;
    }
    _fitDone = false;
    ApplyFit();
}

void CameraZoom::CentreLevel() {
    const SceneObject* tracked = TrackedObject.Get();
    if (!_fit.centre || tracked == nullptr) {
        return;
    }
    // At the start the camera sits at O + (1 - r) (P - O) on its plane, r the start zoom's ratio; it is to sit on
    // the level's centre C, so O = (C - (1 - r) P) / r. Zoomed in all the way the camera centres the character and
    // no rest position can centre the level.
    const float r =
        Clamp01((FittedZoomToSize() - _minOrthographicSize) / (_maxOrthographicSize - _minOrthographicSize));
    const Vec3 centre = OntoPlane(*_fit.centre, _cameraPlane);
    // The formula equals P + (C - P) / r, so at r = 0.05 the origin already lies 20 times as far
    // from the player as the centre does; smaller ratios would throw it further still.
    if (r < 0.05f) {
        _cameraOrigin = centre;
        return;
    }
    const Vec3 player = OntoPlane(LeanPoint(*tracked), _cameraPlane);
    // With the centre at 4, the player at 10 and r = 0.5 the origin is (4 - 5) / 0.5 = -2, and
    // leaning halfway from -2 to 10 lands on 4 again.
    _cameraOrigin = (centre - (1.0f - r) * player) / r;
}

// --- every frame ---

void CameraZoom::Update() {
    // Counted per scene: each level opens on its target, not only the first of a run.
    ++_sceneFrames;
    // Comes before the snap, so the snap already uses the new range and origin.
    FollowScreenSize();
    if (_sceneFrames <= SnapFrames) {
        SnapToTrackedObject();
    }
}

void CameraZoom::SnapToTrackedObject() {
    CameraAPI* api = _cameraAPI.Get();
    const SceneObject* tracked = TrackedObject.Get();
    if (api != nullptr && tracked != nullptr) {
        api->MoveTo(GetCameraPositionOfTrackedObject(*tracked, ZoomRatio()));
    }
}

void CameraZoom::LateUpdate() {
    if (!IsTrackObject) {
        return;
    }
    if (IsTrackCurrentSelected) {
        TrackCurrentSelected();
    }
    const Camera* camera = _mainCamera.Get();
    CameraAPI* api = _cameraAPI.Get();
    if (camera == nullptr || api == nullptr) {
        return;
    }
    const SceneObject* tracked = TrackedObject.Get();
    const Vec3 cameraPosition = camera->GetTransform().Position();
    if (tracked == nullptr ||
        (camera->OrthographicSize() == _maxOrthographicSize && !ApproxEqual(cameraPosition, _cameraOrigin))) {
        // Holds the camera where it is, replacing any running move.
        api->MoveTo(GetTransform().Position(), Time::Delta(), CameraAPI::LerpType::Linear);
        return;
    }
    const Vec3 target = GetCameraPositionOfTrackedObject(*tracked, ZoomRatio());
    switch (_cameraMoveState) {
        case State::Moving:
            // Arrival ends the chase: LateUpdate does not go back to Moving, and from the next
            // frame on the camera is placed at its target directly.
            if (Distance(target, cameraPosition) < ChaseArrivalDistance) {
                _cameraMoveState = State::Tracking;
                return;
            }
            api->MoveTowards(target + ChaseOffset, ChaseSpeed(), ChaseArrivalDistance);
            break;
        case State::Tracking:
            api->MoveTo(target + ChaseOffset);
            break;
        case State::None:
            return;
    }
    // Asked again every frame, which restarts the zoom from the present size, so the view eases
    // toward the start zoom instead of arriving after exactly ZoomDuration.
    api->CameraZoom(FittedZoomToSize(), ZoomDuration, CameraAPI::LerpType::Linear);
}

void CameraZoom::OnPinching(PlayerInput& playerInput) {
    const Camera* camera = _mainCamera.Get();
    CameraAPI* api = _cameraAPI.Get();
    if (!_canPinch || camera == nullptr || api == nullptr) {
        return;
    }
    const float range = _maxOrthographicSize - _minOrthographicSize;
    // On a 3000 by 4000 screen the diagonal is 5000 pixels and _diagonalLength is 25. A pinch over
    // 1250 pixels gives 1250 * 0.02 = 25 units, a share of 1.
    const float share = playerInput.CurrentPinchDelta() / _diagonalLength;
    const float size =
        Clamp(camera->OrthographicSize() + ZoomDamper * share * range, _minOrthographicSize, _maxOrthographicSize);
    // The duration is the frame's own time, so CameraAPI's step in the same frame reaches a
    // progress of 1 and completes the change.
    api->CameraZoom(size, Time::Delta(), CameraAPI::LerpType::Linear);
}

}  // namespace tako
