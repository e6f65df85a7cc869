#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "player/ISwippableObserver.h"
#include "puzzle/Friend.h"
#include "puzzle/IConductorFriendEffectee.h"
#include "world/NodeSurface.h"

namespace tako {

class Animator;
class Collider;
class MechanicManager;
class SoundEventDirect;

// A friend on a turntable. Tapped, it lifts what stands in its square area on its own surface (obstacles,
// slider blocks, cages, friends, a caged Tako), turns the turntable a quarter turn about its local y axis in
// ten steps, bends what passes onto or off a corner, and sets everything down. Things with a counterpart in
// the other world hang it under the mirror turntable, which turns in step. While it turns, swiping is off and
// every other conductor of the level is untappable.
class ConductorFriend : public Friend, public ISwippableObserver {
    TAKO_COMPONENT(ConductorFriend, Friend)

public:
    // The spotlight's look.
    enum class Bend { None = 0, LeftIn = 1, LeftOut = 2, RightIn = 3, RightOut = 4 };

    // Half-extents of the area on the ground (walls swap the thin axis).
    static constexpr float AreaHalfWidth = 8.0f;
    static constexpr float AreaHalfDepth = 3.0f;
    // Interpolation steps of one quarter turn.
    static constexpr int TurnSteps = 10;
    // A lifted obstacle this close to the player collider is the cage Tako is shut in.
    static constexpr float CagedDistance = 1.0f;

    static void Fields(FieldList<ConductorFriend>& f);

    // Makes the mirror pivot "OtherConductor<id>" and its turntable "OtherConductorNest<id>"; finds the
    // spotlight and the direct sound.
    void Created() override;
    // Tappability, every frame.
    void Update() override;

    // Called by the mechanic manager once per conductor among its children, with its place in that list.
    void StartInit(GameLevelManager& levelManager, int index);
    using Friend::StartInit;

    // --- ITappable ---
    void OnSelectEnd(PlayerInput& playerInput) override;

    // --- ISwippableObserver: the appearance sound on swipe steps ---
    bool CanSwipe() const override { return _canSwipe; }
    void SetCanSwipe(bool canSwipe) override { _canSwipe = canSwipe; }
    void OnSwipeEnter(PlayerInput& playerInput) override { (void)playerInput; }
    void OnSwiping(PlayerInput& playerInput) override;
    void OnSwipeRelease(PlayerInput& playerInput) override { (void)playerInput; }

    // Places the mirror pivot at other's position + offset with the conductor's world rotation, gives the
    // mirror turntable the turntable's local pose and returns it: a counterpart hung under it stands to the
    // mirror pivot as the lifted thing stands to the conductor.
    Transform& GetOtherTransform(Transform& other, Vec3 offset);

    NodeSurface SurfaceType() const { return _surfaceType; }
    void SetSurfaceType(NodeSurface surface) { _surfaceType = surface; }
    // The turntable (the conductor's own transform when none is set).
    Transform& ThisTransform() const;
    void SetThisTransform(Transform* turntable) { _thisTransform = turntable; }
    Transform* OtherTransform() const { return _otherTransform.Get(); }
    Transform* OtherConductor() const { return _otherConductor.Get(); }
    Bend ConductorBend() const { return _conductorBend; }
    int OverlapMask() const { return _overlapMask; }
    void SetOverlapMask(int mask) { _overlapMask = mask; }
    int TargetEulerRotationIndex() const { return _targetEulerRotationIndex; }
    const std::vector<Vec3>& EulerSnap() const { return _eulerSnap; }
    float RotateDuration() const { return _rotateDuration; }
    int Index() const { return _index; }
    bool IsLifted() const { return _isLifted; }
    // The things of the present turn, in lift order.
    std::vector<Component*> Lifted() const;

    // The things the conductor would take along now, in the order their colliders are found, each once.
    std::vector<IConductorFriendEffectee*> ThingsInRange() const;
    // Whether the five conditions of tappability hold now.
    bool EvaluateTappable();

    bool NearbyConductorIsRotating = false;

private:
    struct Carried {
        Ref<Component> component;
        IConductorFriendEffectee* effectee = nullptr;
        NodeSurface surfaceBefore = NodeSurface::OVERLAP;
        NodeSurface surfaceAfter = NodeSurface::OVERLAP;
        NodeCornerType cornerAfter = NodeCornerType::NONE;
        // Null once the thing is gone.
        IConductorFriendEffectee* Live() const { return component.Get() != nullptr ? effectee : nullptr; }
    };

    // The area's centre and half-extents on the conductor's surface.
    void AreaBox(Vec3& centre, Vec3& halfExtents) const;
    void OverlapArea(int mask, std::vector<Collider*>& found) const;
    bool AllAreaNodesVisible() const;
    bool PlayerIsCaged(const std::vector<IConductorFriendEffectee*>& inRange) const;

    void Lift();
    // Reads every carried thing's surface and corner under the turntable's next rotation, then puts the
    // turntable back.
    void ReadSurfacesAfterTurn();
    void BendCorners();
    void StartTurn(Transform& target, bool isMirror);
    Routine TurningRoutine(Ref<Transform> target, bool isMirror);
    // What the turntable's own routine does for each lifted thing: achievements and Tako's step.
    void CountTurnFor(Component& thing) const;
    void Drop();
    void SetOthersRotating(bool rotating) const;
    void RefreshTraversable(bool currentWorld) const;

    NodeSurface _surfaceType = NodeSurface::GROUND;
    Bend _conductorBend = Bend::None;
    int _overlapMask = 0;
    Ref<Transform> _thisTransform;
    std::vector<Vec3> _eulerSnap{{0.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f}, {0.0f, 180.0f, 0.0f}, {0.0f, 270.0f, 0.0f}};
    int _targetEulerRotationIndex = 1;
    Ref<MechanicManager> _mechanicManager;
    Ref<GameLevelManager> _levelManager;
    bool _canSwipe = false;
    int _index = 0;
    bool _isLifted = false;
    int _snapCount = 0;
    Ref<Transform> _otherConductor;
    Ref<Transform> _otherTransform;
    std::vector<Carried> _hits;
    Ref<Collider> _playerInRange;
    float _rotateDuration = 0.1f;
    Ref<Animator> _spotlightAnimator;
    Ref<SoundEventDirect> _soundEventDirect;
    bool _prevTappable = true;
    // Reused by the queries of every frame.
    mutable std::vector<Collider*> _areaHits;
};

}  // namespace tako
