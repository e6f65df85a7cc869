/*
 * Bends a carried piece in two independent ways, both decided by MoveOf from the surfaces before
 * and after the turn. PlayBendingAnimation turns the move into a signal for the animator, while
 * RotateMeshOverDuration gets a signed angle from TiltAngle and runs a routine that tilts the mesh
 * and then passes the rotation to the piece. Both rely on the animator and mesh that Created
 * stores, and _tilt with _tiltTarget lets a later call finish a tilt still in progress.
 */
#include "puzzle/CornerBendingPiece.h"

#include <string>

#include "level/AnimatorExtension.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"

namespace tako {

namespace {

// Directions count as equal within this squared distance.
constexpr float kSameDirection = 1e-10f;

// Compares squared lengths, so 1e-10 means the vectors may differ by less than 0.00001; an axis
// even slightly off does not match.
bool Same(Vec3 a, Vec3 b) { return (a - b).SqrMagnitude() < kSameDirection; }

const Vec3 kUp{0.0f, 1.0f, 0.0f};
const Vec3 kDown{0.0f, -1.0f, 0.0f};
const Vec3 kFacingViewer{0.0f, 0.0f, -1.0f};
const Vec3 kFacingLeft{-1.0f, 0.0f, 0.0f};

}  // namespace

void CornerBendingPiece::Fields(FieldList<CornerBendingPiece>& f) { f.Add("_anim", &CornerBendingPiece::_anim); }

void CornerBendingPiece::SetAnim(Animator* anim) { _anim = anim; }

CornerBendingPiece::Move CornerBendingPiece::MoveOf(NodeSurface current, NodeSurface next) {
    if (next == NodeSurface::CORNER && current != NodeSurface::CORNER) return Move::IntoCorner;
    if (current == NodeSurface::CORNER && next != NodeSurface::CORNER) return Move::OutOfCorner;
    return Move::None;
}

std::optional<float> CornerBendingPiece::TiltAngle(TiltRule rule, Move move, Vec3 conductorUp, Vec3 pieceRight,
                                                   Vec3 pieceForward) {
    // +1 on a conductor facing the viewer, -1 on one facing left; the turn runs the other way round there.
    float side = 0.0f;
    if (Same(conductorUp, kFacingViewer)) {
        side = 1.0f;
    } else if (Same(conductorUp, kFacingLeft)) {
        side = -1.0f;
    }
    // A conductor facing any other way, the ground included, gives no tilt.
    if (side == 0.0f || move == Move::None) {
        return std::nullopt;
    }
    if (rule == TiltRule::ByConductor) {
        return (move == Move::IntoCorner ? TiltDegrees : -TiltDegrees) * side;
    }
    // With the piece's right pointing up on a conductor facing left, this gives 45 * -1 = -45
    // degrees.
    if (move == Move::IntoCorner) {
        return (Same(pieceRight, kUp) ? TiltDegrees : -TiltDegrees) * side;
    }
    // Leaving a corner, the sign comes from the forward axis; a piece whose forward is neither up
    // nor down does not tilt.
    if (Same(pieceForward, kUp)) return -TiltDegrees * side;
    if (Same(pieceForward, kDown)) return TiltDegrees * side;
    return std::nullopt;
}

void CornerBendingPiece::PlayBendingAnimation(NodeSurface currentSurfaceType, NodeSurface nextSurfaceType,
                                              NodeCornerType nextCornerType) {
    switch (MoveOf(currentSurfaceType, nextSurfaceType)) {
        case Move::IntoCorner:
            if (nextCornerType == NodeCornerType::BENDOUT) Send(Signal::BendOut);
            if (nextCornerType == NodeCornerType::BENDIN) Send(Signal::BendIn);
            break;
        case Move::OutOfCorner: Send(Signal::Unbend); break;
        case Move::None: break;
    }
}

void CornerBendingPiece::Created() {
    const Style style = PieceStyle();
    // The mesh comes first because the OnMesh case looks for the animator on it. Authored matches
    // neither branch, so the animator set in the scene stays.
    _mesh = GetTransform().Find(style.meshName);
    if (style.animatorAt == AnimatorAt::AmongChildren) {
        _anim = GetComponentInChildren<Animator>(true);
    } else if (style.animatorAt == AnimatorAt::OnMesh && _mesh) {
        _anim = _mesh->Owner().GetComponent<Animator>();
    }
}

void CornerBendingPiece::Send(Signal signal) {
    const std::string_view prefix = PieceStyle().triggerPrefix;
    Animator* anim = _anim.Get();
    if (anim == nullptr || prefix.empty()) {
        return;
    }
    // The prefix "WallObstacle" with BendIn gives the trigger "WallObstacleBendIn".
    const char* suffix = signal == Signal::BendIn ? "BendIn" : signal == Signal::BendOut ? "BendOut" : "Unbend";
    AnimatorExtension::PlayAnimationTrigger(*anim, std::string(prefix) + suffix);
}

void CornerBendingPiece::RotateMeshOverDuration(Transform& conductor, NodeSurface currentSurfaceType,
                                                NodeSurface nextSurfaceType, float duration) {
    const Style style = PieceStyle();
    const Transform& self = GetTransform();
    const std::optional<float> angle = TiltAngle(style.rule, MoveOf(currentSurfaceType, nextSurfaceType),
                                                 conductor.Up(), self.Right(), self.Forward());
    if (!angle || !_mesh) {
        return;
    }
    // A new tilt replaces a running one: the running tilt ends at its target and is handed over first, so two
    // routines never turn one mesh.
    if (IsTilting()) {
        StopRoutine(_tilt);
        _mesh->SetLocalRotation(_tiltTarget);
        // Handing over also resets the mesh to identity, so the new tilt starts from a level mesh;
        // the old routine's remaining steps and pause are skipped.
        HandOver();
    }
    // The target is an absolute local rotation, not an addition to the current one, which works
    // because each hand-over leaves the mesh at identity.
    _tiltTarget = style.tiltAboutX ? Quat::Euler(*angle, 0.0f, 0.0f) : Quat::Euler(0.0f, 0.0f, *angle);
    _tilt = StartRoutine(TiltRoutine(_tiltTarget, duration, style.pauseBeforeHandOver));
}

bool CornerBendingPiece::IsTilting() const { return _tilt.IsRunning(); }

Routine CornerBendingPiece::TiltRoutine(Quat target, float duration, float pause) {
    const Quat start = _mesh->LocalRotation();
    const float stepTime = duration / static_cast<float>(TiltSteps);
    for (int k = 1; k <= TiltSteps; ++k) {
        // The mesh is looked up again at every step, since it may disappear while the routine
        // waits.
        if (Transform* mesh = _mesh.Get()) {
            mesh->SetLocalRotation(Quat::Lerp(start, target, static_cast<float>(k) / static_cast<float>(TiltSteps)));
        }
        // Each step is set before its wait: with a duration of 0.1, steps come 0.01 s apart and
        // the loop ends 0.1 s after it began.
        co_await WaitSeconds{stepTime};
    }
    if (pause > 0.0f) {
        co_await WaitSeconds{pause};
    }
    HandOver();
}

void CornerBendingPiece::HandOver() {
    Transform* mesh = _mesh.Get();
    if (mesh == nullptr) {
        return;
    }
    // The world rotation must be read before the piece turns, because turning the piece carries
    // the mesh along.
    const Quat tilted = mesh->Rotation();
    GetTransform().SetRotation(tilted);
    mesh->SetLocalRotation(Quat::Identity());
}

}  // namespace tako
