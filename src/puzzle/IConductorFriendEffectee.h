#pragma once

#include "world/NodeSurface.h"

namespace tako {

class ConductorFriend;
class Transform;

// Something a conductor friend lifts onto its turntable, turns and sets down again. A conductor lifts the
// things in its area whose SurfaceType is its own surface (or, on a wall, things that report CORNER); each is
// lifted once, however many of its colliders lie in the area.
class IConductorFriendEffectee {
public:
    virtual ~IConductorFriendEffectee() = default;

    // The surface the thing stands on now.
    virtual NodeSurface SurfaceType() const = 0;
    // The parent it returns to when dropped.
    virtual Transform* OriginalParentTransform() const = 0;
    virtual void SetOriginalParentTransform(Transform* parent) = 0;
    // Records the parent to return to and goes under the conductor's turntable (ThisTransform), keeping the
    // world pose. A thing with a counterpart in the other world hangs the counterpart under
    // conductor.GetOtherTransform(...). `nodeSurface` is the conductor's surface.
    virtual void OnLift(ConductorFriend& conductor, NodeSurface nodeSurface) = 0;
    // Returns under the recorded parent, keeping the world pose (and brings its counterpart back).
    virtual void OnDrop(ConductorFriend& conductor, NodeSurface nodeSurface) = 0;

    // The surface and corner kind of the node under the thing, read by the conductor before the turn and under
    // the turntable's next rotation to decide whether the thing bends onto or off a corner. Things that stand
    // on no node of their own report OVERLAP and NONE and never bend.
    virtual NodeSurface ReadTurnSurface() { return NodeSurface::OVERLAP; }
    virtual NodeCornerType ReadTurnCorner() { return NodeCornerType::NONE; }
    // Lifted things keep their world orientation while the turntable turns, unless they turn with it.
    virtual bool TurnsWithTurntable() const { return false; }
    // After each turning routine (the turntable's, then the mirror's), before the drop.
    virtual void OnTurnRoutineEnd(ConductorFriend& conductor, bool isMirror) {
        (void)conductor;
        (void)isMirror;
    }
};

}  // namespace tako
