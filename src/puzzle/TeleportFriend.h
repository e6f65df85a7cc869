#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "puzzle/Friend.h"
#include "puzzle/IConductorFriendEffectee.h"
#include "world/ITeleporter.h"

namespace tako {

// A teleport friend, as far as the nodes, the teleport step and a conductor use it: a friend whose node is a
// teleport target, whether its teleporter is active, and what a conductor needs to carry it. Grouping and the
// taps belong to the teleport friends' own behaviour, which is not built yet.
class TeleportFriend : public Friend, public ITeleporter, public IConductorFriendEffectee {
    TAKO_COMPONENT(TeleportFriend, Friend)

public:
    bool IsActivateTeleporter() const override { return _isActivateTeleporter; }
    void SetIsActivateTeleporter(bool active) { _isActivateTeleporter = active; }

    // Takes the surface of the node it stands on, when it stands on one (a teleport friend placed off the
    // nodes keeps GROUND until it is put on one).
    void Start() override;
    // Re-reads the surface of its current node (after a conductor's turn).
    void UpdateSurfaceType() { _surfaceType = CurrentNodeSurface(); }

    // --- carried by a conductor: plain re-parenting ---
    NodeSurface SurfaceType() const override { return _surfaceType; }
    Transform* OriginalParentTransform() const override { return _originalParentTransform.Get(); }
    void SetOriginalParentTransform(Transform* parent) override { _originalParentTransform = parent; }
    void OnLift(ConductorFriend& conductor, NodeSurface nodeSurface) override;
    void OnDrop(ConductorFriend& conductor, NodeSurface nodeSurface) override;
    NodeSurface ReadTurnSurface() override { return CurrentNodeSurface(); }
    NodeCornerType ReadTurnCorner() override { return GetCornerNodeType(); }
    void OnTurnRoutineEnd(ConductorFriend& conductor, bool isMirror) override;

    static void Fields(FieldList<TeleportFriend>& f) {
        f.Add("_isActivateTeleporter", &TeleportFriend::_isActivateTeleporter);
    }

private:
    bool _isActivateTeleporter = false;
    NodeSurface _surfaceType = NodeSurface::GROUND;
    Ref<Transform> _originalParentTransform;
};

}  // namespace tako
