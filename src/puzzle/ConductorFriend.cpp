/*
 * Runs a turntable that, when tapped, carries the things in its area round to the next snap angle
 * while a mirror transform makes the same turn. Update decides each frame whether a tap is
 * accepted; the tap lifts the things, reads their surfaces before and after the turn, bends
 * corners and starts one routine for the turntable and one for the mirror. Both routines share the
 * carried list, the snap count and the target index, and the second to finish advances the index
 * and drops the things. StartInit has to supply the level and mechanic managers beforehand.
 */
#include "puzzle/ConductorFriend.h"

#include <algorithm>
#include <string>

#include "audio/SoundEventDirect.h"
#include "level/AnimatorExtension.h"
#include "level/GameLevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/CloudServices.h"
#include "player/MechanicManager.h"
#include "player/PlayerInput.h"
#include "player/Slider.h"
#include "player/Tako.h"
#include "puzzle/CornerBending.h"
#include "world/CubeManager.h"
#include "world/Node.h"

namespace tako {

namespace {

bool IsWall(NodeSurface surface) { return surface == NodeSurface::WALLX || surface == NodeSurface::WALLZ; }

bool NameHas(const Component& thing, std::string_view part) { return thing.Name().find(part) != std::string::npos; }

std::vector<std::string> BendNames() { return {"None", "LeftIn", "LeftOut", "RightIn", "RightOut"}; }

}  // namespace

void ConductorFriend::Fields(FieldList<ConductorFriend>& f) {
    f.Enum("_surfaceType", &ConductorFriend::_surfaceType, NodeSurfaceNames())
        .Enum("ConductorBend", &ConductorFriend::_conductorBend, BendNames())
        .Add("_overlapMask", &ConductorFriend::_overlapMask)
        .Add("_thisTransform", &ConductorFriend::_thisTransform)
        .Add("eulerSnap", &ConductorFriend::_eulerSnap)
        .Add("targetEulerRotationIndex", &ConductorFriend::_targetEulerRotationIndex)
        .Add("_rotateDuration", &ConductorFriend::_rotateDuration);
}

void ConductorFriend::Created() {
    _canSwipe = false;
    _hits.clear();
    // The mirror pair is built once and reused if this runs again. Pivot and nest stand for the
    // conductor and its turntable, and the id in their names keeps the pairs of several conductors
    // apart.
    if (!_otherTransform) {
        const std::string id = std::to_string(Id());
        SceneObject& pivot = SceneObject::Create("OtherConductor" + id);
        SceneObject& nest = SceneObject::Create("OtherConductorNest" + id, &pivot);
        nest.GetTransform().SetLocalPositionAndRotation(Vec3{}, Quat::Identity());
        _otherConductor = &pivot.GetTransform();
        _otherTransform = &nest.GetTransform();
    }
    _snapCount = 0;
    if (Transform* spotlight = GetTransform().Find("Parent/Mesh/Platform/spotlight")) {
        _spotlightAnimator = spotlight->Owner().GetComponent<Animator>();
    }
    _soundEventDirect = GetComponentInChildren<SoundEventDirect>(true);
}

// Without an assigned turntable the conductor itself is what turns.
Transform& ConductorFriend::ThisTransform() const {
    Transform* turntable = _thisTransform.Get();
    return turntable != nullptr ? *turntable : GetTransform();
}

void ConductorFriend::StartInit(GameLevelManager& levelManager, int index) {
    Friend::StartInit(levelManager);
    _levelManager = &levelManager;
    if (PlayerInput* input = levelManager.PlayerInput()) {
        input->AddObserver(*this);
    }
    _mechanicManager = levelManager.MechanicManager();
    _index = index;
    SetTrigger(levelManager.GetEventObjectSequencer("Rotate"));

    if (IsWall(_surfaceType)) {
        if (ParticleSystem* particle = ActivateParticle()) {
            Transform& t = particle->GetTransform();
            // Local positions are in the parent's space, so the flip between the two shifts does
            // not affect them and the total is (0, 5, 5). It is added to the present position, so
            // a second StartInit would shift the particle again.
            t.SetLocalPosition(t.LocalPosition() + Vec3{0.0f, 5.0f, 0.0f});
            t.SetLocalRotation(Quat::Euler(-180.0f, 0.0f, 0.0f));
            t.SetLocalPosition(t.LocalPosition() + Vec3{0.0f, 0.0f, 5.0f});
        }
    }
    if (Animator* spotlight = _spotlightAnimator.Get()) {
        switch (_conductorBend) {
            case Bend::LeftIn: spotlight->SetBool("isBendLeftIn", true); break;
            case Bend::LeftOut: spotlight->SetBool("isBendLeftOut", true); break;
            case Bend::RightIn: spotlight->SetBool("isBendRightIn", true); break;
            case Bend::RightOut: spotlight->SetBool("isBendRightOut", true); break;
            case Bend::None: break;
        }
    }
}

// --- the area ---

void ConductorFriend::AreaBox(Vec3& centre, Vec3& halfExtents) const {
    // The height of the collider's centre becomes a distance along the axis of the surface: a lift
    // of 2 gives (0, 2, 0) on GROUND, (-2, 0, 0) on WALLX and (0, 0, -2) on WALLZ. AreaHalfDepth
    // lies along that same axis. These are world axes, so the conductor's own rotation does not
    // turn the area. Without a collider the area is centred on the conductor.
    const BoxCollider* box = GetComponent<BoxCollider>();
    const float lift = box != nullptr ? box->Center().y : 0.0f;
    Vec3 offset;
    switch (_surfaceType) {
        case NodeSurface::GROUND:
            offset = {0.0f, lift, 0.0f};
            halfExtents = {AreaHalfWidth, AreaHalfDepth, AreaHalfWidth};
            break;
        case NodeSurface::WALLX:
            offset = {-lift, 0.0f, 0.0f};
            halfExtents = {AreaHalfDepth, AreaHalfWidth, AreaHalfWidth};
            break;
        case NodeSurface::WALLZ:
            offset = {0.0f, 0.0f, -lift};
            halfExtents = {AreaHalfWidth, AreaHalfWidth, AreaHalfDepth};
            break;
        default:
            Log::Error("Surface not identified. Please select GROUND, WALLX or WALLZ only");
            // An unsupported surface still yields a usable box, reaching from the conductor's
            // position to 2 units along each axis.
            offset = {1.0f, 1.0f, 1.0f};
            halfExtents = {1.0f, 1.0f, 1.0f};
            break;
    }
    centre = GetTransform().Position() + offset;
}

void ConductorFriend::OverlapArea(int mask, std::vector<Collider*>& found) const {
    Vec3 centre;
    Vec3 halfExtents;
    AreaBox(centre, halfExtents);
    Physics::OverlapBox(centre, halfExtents, Quat::Identity(), mask, found);
}

std::vector<IConductorFriendEffectee*> ConductorFriend::ThingsInRange() const {
    std::vector<IConductorFriendEffectee*> things;
    std::vector<Collider*> found;
    OverlapArea(_overlapMask, found);
    for (Collider* collider : found) {
        IConductorFriendEffectee* thing = collider->Owner().GetComponent<IConductorFriendEffectee>();
        if (thing == nullptr) {
            continue;
        }
        const NodeSurface surface = thing->SurfaceType();
        // A wall conductor also takes corner pieces, a ground one does not: WALLX accepts WALLX
        // and CORNER, but neither WALLZ nor GROUND.
        const bool taken = surface == _surfaceType || (IsWall(_surfaceType) && surface == NodeSurface::CORNER);
        // A thing with several colliders in the area is still one thing.
        if (taken && std::find(things.begin(), things.end(), thing) == things.end()) {
            things.push_back(thing);
        }
    }
    return things;
}

std::vector<Component*> ConductorFriend::Lifted() const {
    std::vector<Component*> lifted;
    // Things whose reference has gone null since the lift are left out, so the result can be
    // shorter than the carried list.
    for (const Carried& carried : _hits) {
        if (Component* c = carried.component.Get()) lifted.push_back(c);
    }
    return lifted;
}

// --- tappability ---

bool ConductorFriend::PlayerIsCaged(const std::vector<IConductorFriendEffectee*>& inRange) const {
    // Caged means that a thing in range tagged as an obstacle lies closer than CagedDistance to
    // the remembered player collider.
    const Collider* player = _playerInRange.Get();
    if (player == nullptr) {
        return false;
    }
    const Vec3 at = player->GetTransform().Position();
    for (IConductorFriendEffectee* thing : inRange) {
        const Component* c = dynamic_cast<const Component*>(thing);
        if (c != nullptr && c->Owner().CompareTag("Obstacle") &&
            Distance(c->GetTransform().Position(), at) < CagedDistance) {
            return true;
        }
    }
    return false;
}

bool ConductorFriend::AllAreaNodesVisible() const {
    // A single hidden node blocks the tap; an area without nodes counts as visible.
    OverlapArea(LayerMask::GetMask("Node"), _areaHits);
    for (Collider* collider : _areaHits) {
        if (!Slider::IsVisible(collider->GetTransform(), Location())) {
            return false;
        }
    }
    return true;
}

bool ConductorFriend::EvaluateTappable() {
    // The player hits must be used before AllAreaNodesVisible runs, because it queries into the
    // same scratch list. A remembered player is kept while the area holds any player collider and
    // forgotten once it holds none.
    OverlapArea(LayerMask::GetMask("Player"), _areaHits);
    if (_areaHits.empty()) {
        _playerInRange = nullptr;
    } else if (_playerInRange.Get() == nullptr) {
        _playerInRange = _areaHits.front();
    }
    // A player in the area blocks the turn unless an obstacle cages it, in which case it can be
    // carried along.
    if (_playerInRange.Get() != nullptr && !PlayerIsCaged(ThingsInRange())) {
        return false;
    }
    if (!AllAreaNodesVisible()) {
        return false;
    }
    const MechanicManager* mechanic = _mechanicManager.Get();
    if (mechanic != nullptr && mechanic->CurrentActionState() == PlayerActionState::WALK) {
        return false;
    }
    // The flag is set by other conductors while they turn. This conductor's own turn does not set
    // it; a repeated tap is held off by _isLifted instead.
    return !NearbyConductorIsRotating && IsManualControlTap();
}

void ConductorFriend::Update() {
    SetIsTappable(EvaluateTappable());
    if (Animator* spotlight = _spotlightAnimator.Get()) {
        spotlight->SetBool("isHidden", !IsTappable());
    }
}

void ConductorFriend::OnSwiping(PlayerInput& playerInput) {
    (void)playerInput;
    // The previous state is updated here and not in Update, so the sound marks a change seen
    // between two swipe events, and a conductor that becomes tappable without a swipe stays silent
    // until the next one.
    if (!_prevTappable && IsTappable()) {
        if (SoundEventDirect* sound = _soundEventDirect.Get()) {
            sound->PlaySound(SoundEventDirect::EventType::FriendAppear);
        }
    }
    _prevTappable = IsTappable();
}

// --- the tap and the turn ---

void ConductorFriend::OnSelectEnd(PlayerInput& playerInput) {
    Friend::OnSelectEnd(playerInput);
    if (!IsTappable()) {
        return;
    }
    if (Animator* body = MeshAnimator()) {
        AnimatorExtension::PlayAnimationTrigger(*body, "Activate");
    }
    ParticleSystem* particle = ActivateParticle();
    if (DisplayActivatedParticle() && particle != nullptr && !particle->IsPlaying()) {
        particle->Play();
    }
    // Stays set until Drop, so a tap during the turn replays the effects but cannot lift the
    // things again or start more routines.
    if (!_isLifted) {
        Lift();
        // The surfaces before the turn are read after the lift but before the trial rotation
        // below, which needs the things already attached to show their new surfaces. BendCorners
        // then compares both readings, so this order matters.
        for (Carried& carried : _hits) {
            if (IConductorFriendEffectee* thing = carried.Live()) carried.surfaceBefore = thing->ReadTurnSurface();
        }
        ReadSurfacesAfterTurn();
        BendCorners();
        StartTurn(ThisTransform(), false);
        if (Transform* mirror = _otherTransform.Get()) {
            StartTurn(*mirror, true);
        }
    }
    RefreshTraversable(false);
}

void ConductorFriend::Lift() {
    _hits.clear();
    // The list is completed before the first OnLift, so no callback can change which things are
    // found, and Lifted called from one already returns them all.
    for (IConductorFriendEffectee* thing : ThingsInRange()) {
        // The reference is kept beside the interface pointer because a raw pointer cannot tell
        // whether its object still exists.
        _hits.push_back({Ref<Component>(dynamic_cast<Component*>(thing)), thing});
    }
    for (const Carried& carried : _hits) {
        if (IConductorFriendEffectee* thing = carried.Live()) thing->OnLift(*this, _surfaceType);
    }
    _isLifted = true;
}

void ConductorFriend::ReadSurfacesAfterTurn() {
    Transform& turntable = ThisTransform();
    const Quat previous = turntable.LocalRotation();
    // Puts the turntable at its target angle for a moment, reads what each thing would then be,
    // and restores the angle before returning. Nothing waits in between, so the trial pose lasts
    // only for this call. _eulerSnap must have an entry at the target index.
    turntable.SetLocalRotation(Quat::Euler(_eulerSnap[static_cast<std::size_t>(_targetEulerRotationIndex)]));
    for (Carried& carried : _hits) {
        if (IConductorFriendEffectee* thing = carried.Live()) {
            carried.surfaceAfter = thing->ReadTurnSurface();
            carried.cornerAfter = thing->ReadTurnCorner();
        }
    }
    turntable.SetLocalRotation(previous);
}

void ConductorFriend::BendCorners() {
    for (const Carried& carried : _hits) {
        Component* thing = carried.component.Get();
        const NodeSurface before = carried.surfaceBefore;
        const NodeSurface after = carried.surfaceAfter;
        // Only a change between two known surfaces bends a corner: WALLX to WALLZ does, WALLX to
        // WALLX does not, and OVERLAP on either side rules it out.
        if (thing == nullptr || before == NodeSurface::OVERLAP || after == NodeSurface::OVERLAP || before == after) {
            continue;
        }
        if (CornerBending* bending = thing->GetComponent<CornerBending>()) {
            // Given the same duration as the turn, so that the bend and the rotation take equally
            // long.
            bending->RotateMeshOverDuration(GetTransform(), before, after, _rotateDuration);
            bending->PlayBendingAnimation(before, after, carried.cornerAfter);
        }
    }
}

void ConductorFriend::StartTurn(Transform& target, bool isMirror) {
    if (_levelManager) {
        if (CubeManager* cubes = _levelManager->CurrentCubeManager()) {
            cubes->HideAllActiveNodes(false, true, false);
        }
    }
    // The target goes in as a Ref because the routine outlives this call and has to notice when
    // the transform is gone.
    StartRoutine(TurningRoutine(Ref<Transform>(&target), isMirror));
}

void ConductorFriend::SetOthersRotating(bool rotating) const {
    const MechanicManager* mechanic = _mechanicManager.Get();
    if (mechanic == nullptr) {
        return;
    }
    for (const Ref<SceneObject>& object : mechanic->ConductorFriend()) {
        ConductorFriend* other = object.Get() != nullptr ? object->GetComponent<ConductorFriend>() : nullptr;
        // This conductor is skipped, since its own repeated taps are already stopped by _isLifted.
        // List entries may be null or lack the component.
        if (other != nullptr && other != this) {
            other->NearbyConductorIsRotating = rotating;
        }
    }
}

void ConductorFriend::CountTurnFor(Component& thing) const {
    ICloudService& cloud = CloudServices::Instance();
    if (NameHas(thing, "Tako") && !cloud.IsUnlocked("spinTako")) {
        cloud.Unlock("spinTako");
    }
    if (NameHas(thing, "Teleport") && !cloud.IsUnlocked("spinBros")) {
        cloud.Unlock("spinBros");
    }
    // A turn counts as one step.
    if (NameHas(thing, "Tako") && dynamic_cast<Tako*>(&thing) != nullptr) {
        Tako::SetNodesWalked(Tako::NodesWalked() + 1);
    }
}

void ConductorFriend::RefreshTraversable(bool currentWorld) const {
    GameLevelManager* level = _levelManager.Get();
    if (level == nullptr) {
        return;
    }
    // With currentWorld the level's current cube manager is used, otherwise the one for the world
    // this conductor stands in, which may differ. Only the second case enables the active nodes
    // first; both then recompute the traversable nodes from where the selected character stands.
    CubeManager* cubes = currentWorld                                 ? level->CurrentCubeManager()
                         : Location() == PlayerSelection::INSIDE_PLUM ? level->InsideCubeManager()
                                                                      : level->OutsideCubeManager();
    const MechanicManager* mechanic = _mechanicManager.Get();
    const Tako* selected = mechanic != nullptr ? mechanic->SelectedTako() : nullptr;
    if (cubes == nullptr || selected == nullptr) {
        return;
    }
    if (!currentWorld) {
        cubes->EnableAllActiveNodes();
    }
    cubes->UpdateTraversableNodes(selected->GetCurrentNode());
}

Routine ConductorFriend::TurningRoutine(Ref<Transform> target, bool isMirror) {
    SetOthersRotating(true);
    PlayerInput* input = _levelManager ? _levelManager->PlayerInput() : nullptr;
    if (input != nullptr) {
        input->SetCanSwipe(false);
    }
    // Lifted things move with the turntable but keep their world orientation, unless they turn with it.
    struct Kept {
        Ref<Component> thing;
        Quat rotation;
    };
    std::vector<Kept> kept;
    for (const Carried& carried : _hits) {
        Component* thing = carried.component.Get();
        if (thing == nullptr) continue;
        if (!carried.effectee->TurnsWithTurntable())
            kept.push_back({carried.component, thing->GetTransform().Rotation()});
        // Both routines walk the same list, so only the turntable's one counts: a carried
        // character adds one step per turn, not two.
        if (!isMirror) CountTurnFor(*thing);
    }
    const auto keepOrientations = [&kept] {
        for (const Kept& k : kept) {
            if (Component* thing = k.thing.Get()) thing->GetTransform().SetRotation(k.rotation);
        }
    };

    const Quat start = Quat::Euler(target->LocalEulerAngles());
    const Quat end = Quat::Euler(_eulerSnap[static_cast<std::size_t>(_targetEulerRotationIndex)]);
    // The steps share out the whole duration. With 10 steps the loop would show fractions 0, 0.1
    // and so on to 0.9, each held for a tenth of the time, and the exact end angle is set after
    // the loop.
    const float stepTime = _rotateDuration / static_cast<float>(TurnSteps);
    for (int k = 0; k < TurnSteps; ++k) {
        // Looked up again after each wait, because the transform may have been destroyed in the
        // meantime; the routine still runs to its end so that the snap count stays right.
        if (Transform* t = target.Get()) {
            t->SetLocalRotation(Quat::Lerp(start, end, static_cast<float>(k) / static_cast<float>(TurnSteps)));
        }
        // Has to follow the rotation, which has just turned the attached things too; this writes
        // back the world rotation they had when the routine began.
        keepOrientations();
        co_await WaitSeconds{stepTime};
    }
    keepOrientations();
    if (Transform* t = target.Get()) {
        t->SetLocalRotation(end);
    }

    // Each routine reports its own end, so a thing is told twice per turn, once for the turntable
    // and once for the mirror, both times before it is dropped.
    for (const Carried& carried : _hits) {
        if (IConductorFriendEffectee* thing = carried.Live()) thing->OnTurnRoutineEnd(*this, isMirror);
    }

    ++_snapCount;
    // Only the second routine to finish gets here, so the index moves once per turn and nothing is
    // dropped while the other half still turns. This relies on the mirror from Created: with a
    // single routine the things would stay lifted. The index wraps round: with 4 angles, 3 is
    // followed by 0.
    if (_snapCount > 1) {
        _targetEulerRotationIndex = (_targetEulerRotationIndex + 1) % static_cast<int>(_eulerSnap.size());
        // Runs before Drop, so the traversable nodes are worked out while the things are still
        // attached to the turntable.
        RefreshTraversable(true);
        Drop();
        _snapCount = 0;
    }
    if (input != nullptr) {
        input->SetCanSwipe(true);
    }
    SetOthersRotating(false);
}

void ConductorFriend::Drop() {
    // Without a lift this only clears the list. After a lift it hands each surviving thing back
    // and lets the next tap lift again.
    if (_isLifted) {
        for (const Carried& carried : _hits) {
            if (IConductorFriendEffectee* thing = carried.Live()) thing->OnDrop(*this, _surfaceType);
        }
    }
    _isLifted = false;
    _hits.clear();
}

Transform& ConductorFriend::GetOtherTransform(Transform& other, Vec3 offset) {
    Transform& pivot = *_otherConductor;
    Transform& nest = *_otherTransform;
    // Only the position comes from the other transform; the rotation is this conductor's. With the
    // other at (10, 0, 0) and an offset of (0, 100, 0), the pivot lands at (10, 100, 0).
    pivot.SetPositionAndRotation(other.Position() + offset, GetTransform().Rotation());
    const Transform& turntable = ThisTransform();
    // Copying the turntable's local pose makes the nest start at the same angle, so that the
    // mirror routine can turn it in step. Each call moves the same pair and returns the same nest,
    // along with anything already attached to it. Created must have run first.
    nest.SetLocalPositionAndRotation(turntable.LocalPosition(), turntable.LocalRotation());
    return nest;
}

}  // namespace tako
