#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "puzzle/CornerBending.h"

namespace tako {

class Animator;

// What the four corner-bending pieces share: the choice of animation, the tilt of 45 degrees in ten steps and
// its hand-over from the mesh to the piece. A piece differs in where its animator and mesh are, how it signals
// its animator, which rule gives the tilt's sign, the tilt's axis and the pause before the hand-over.
class CornerBendingPiece : public Component, public CornerBending {
    TAKO_COMPONENT(CornerBendingPiece, Component)

public:
    // The animator is authored for the teleporter; the other pieces find theirs when created.
    static void Fields(FieldList<CornerBendingPiece>& f);

    // Finds the mesh and, unless it is authored, the animator.
    void Created() override;

    static constexpr float TiltDegrees = 45.0f;
    static constexpr int TiltSteps = 10;

    enum class Move { IntoCorner, OutOfCorner, None };
    enum class Signal { BendIn, BendOut, Unbend };
    // How the tilt's sign is chosen: by the conductor's up vector only, or also by the piece's own orientation.
    enum class TiltRule { ByConductor, ByConductorAndPiece };

    static Move MoveOf(NodeSurface current, NodeSurface next);
    // The tilt in degrees for a move on a conductor with that up vector, of a piece with that right and
    // forward; nothing when the piece does not tilt.
    static std::optional<float> TiltAngle(TiltRule rule, Move move, Vec3 conductorUp, Vec3 pieceRight,
                                          Vec3 pieceForward);

    void PlayBendingAnimation(NodeSurface currentSurfaceType, NodeSurface nextSurfaceType,
                              NodeCornerType nextCornerType) override;
    void RotateMeshOverDuration(Transform& conductor, NodeSurface currentSurfaceType, NodeSurface nextSurfaceType,
                                float duration) override;

    Animator* Anim() const { return _anim.Get(); }
    void SetAnim(Animator* anim);
    Transform* Mesh() const { return _mesh.Get(); }
    bool IsTilting() const;

protected:
    // Where the piece's animator is found when it is created.
    enum class AnimatorAt { AmongChildren, OnMesh, Authored };
    struct Style {
        TiltRule rule = TiltRule::ByConductor;
        bool tiltAboutX = false;
        float pauseBeforeHandOver = 0.0f;
        std::string_view meshName = "Mesh";
        AnimatorAt animatorAt = AnimatorAt::AmongChildren;
        // The triggers are this + "BendIn", "BendOut", "Unbend".
        std::string_view triggerPrefix;
    };
    virtual Style PieceStyle() const { return {}; }
    // Plays the trigger of that signal on the animator.
    virtual void Send(Signal signal);

    Ref<Animator> _anim;
    Ref<Transform> _mesh;

private:
    Routine TiltRoutine(Quat target, float duration, float pause);
    // Puts the mesh's tilt on the piece and the mesh back to identity under it.
    void HandOver();

    RoutineHandle _tilt;
    Quat _tiltTarget = Quat::Identity();
};

}  // namespace tako
