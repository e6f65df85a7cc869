#include "player/PlayerSelectionState.h"

#include "level/GameLevelManager.h"
#include "platform/physics/Collider.h"
#include "player/MechanicManager.h"
#include "player/Slider.h"
#include "player/Tako.h"
#include "world/CubeManager.h"
#include "world/Node.h"

namespace tako {

namespace {

Slider* SliderOf(const MechanicManager& entity) {
    const GameLevelManager* level = entity.LevelManager();
    return level != nullptr ? level->Slider() : nullptr;
}

void SetPopupCollider(Tako* tako, bool enabled) {
    if (Collider* collider = tako != nullptr ? tako->PopupTriggerCollider() : nullptr) {
        collider->SetEnabled(enabled);
    }
}

// Snaps `selected` onto the live node of its own world under its pivot, and its partner to the matching place.
void EnterPlum(Tako* selected, Tako* partner) {
    if (selected == nullptr) {
        return;
    }
    Node* node = selected->GetLandingNode();
    selected->ReassignCurrentCollidedNode(node);
    if (node != nullptr) {
        selected->TeleportToPoint(node->GetTransform().Position());
    }
    if (const Node* current = selected->GetCurrentNode()) {
        if (partner != nullptr) {
            partner->TeleportToPoint(current->GetTransform().Position() + selected->OtherOffset());
        }
    }
    SetPopupCollider(partner, false);
    SetPopupCollider(selected, true);
    selected->SetIsDisplayShadow(true);
    if (partner != nullptr) partner->SetIsDisplayShadow(false);
}

void SetSwipingLook(MechanicManager& entity, bool swiping) {
    for (Tako* tako : {entity.InsideTako(), entity.OutsideTako()}) {
        if (tako != nullptr) tako->PlayAnimation("isSwiping", swiping);
    }
}

// Entering a friend's control: the view and the characters stop following swipes.
void EnterFriendControl(MechanicManager& entity) {
    SetSwipingLook(entity, true);
    // The slider's gate and the characters' swippable flag are closed as a pair, and
    // ExitFriendControl has to reopen both.
    if (Slider* slider = SliderOf(entity)) slider->SetCanSwipe(false);
    entity.SetTakoSwippable(false);
}

void ExitFriendControl(MechanicManager& entity) {
    SetSwipingLook(entity, false);
    if (Slider* slider = SliderOf(entity)) slider->SetCanSwipe(true);
    entity.SetTakoSwippable(true);
}

}  // namespace

void PlayerSelectionState::Enter(PlayerSelection state, MechanicManager& entity) {
    entity.PlayerActionFSM.SetCurrentState(PlayerActionState::IDLE);
    entity.PlayerActionFSM.SetPreviousState(PlayerActionState::IDLE);
    SetPopupCollider(entity.InsideTako(), false);
    SetPopupCollider(entity.OutsideTako(), false);
    switch (state) {
        case PlayerSelection::INSIDE_PLUM: EnterPlum(entity.InsideTako(), entity.OutsideTako()); break;
        case PlayerSelection::OUTSIDE_PLUM: EnterPlum(entity.OutsideTako(), entity.InsideTako()); break;
        case PlayerSelection::HERMIT:
            // The hermit's controller (attaching the player, its north and south nodes) is not built yet.
            EnterFriendControl(entity);
            break;
        case PlayerSelection::CONDUCTOR: {
            // Cage obstacles and teleport friends are not built yet; their swipe and tap gates follow with them.
            EnterFriendControl(entity);
            if (GameLevelManager* level = entity.LevelManager()) {
                for (CubeManager* cubes : {level->InsideCubeManager(), level->OutsideCubeManager()}) {
                    if (cubes != nullptr) cubes->HideAllActiveNodes();
                }
            }
            break;
        }
        case PlayerSelection::NO_SELECTION: break;
    }
}

void PlayerSelectionState::Update(PlayerSelection state, MechanicManager& entity) {
    if (state != PlayerSelection::INSIDE_PLUM && state != PlayerSelection::OUTSIDE_PLUM) {
        return;
    }
    Tako* selected = entity.SelectedTako();
    if (selected == nullptr) {
        return;
    }
    const Vec3 up = selected->GetUpwardDirection();
    if (up == Vec3{}) {
        return;
    }
    // The partner stands on its own node, which may be another surface than the selected one's where the
    // worlds meet (a wall beside a floor): it turns to that node's up, and keeps its pose off every node.
    for (Tako* tako : {entity.InsideTako(), entity.OutsideTako()}) {
        if (tako == nullptr) continue;
        Vec3 own = up;
        if (tako != selected) {
            const Node* node = tako->GetCurrentNode();
            if (node == nullptr) continue;
            own = node->UpVector();
        }
        tako->Reorientate(own);
        tako->DisplayShadow(own);
    }
}

void PlayerSelectionState::Exit(PlayerSelection state, MechanicManager& entity) {
    switch (state) {
        case PlayerSelection::CONDUCTOR:
            ExitFriendControl(entity);
            // Enter had switched both off. If another Enter follows, it clears both again before
            // choosing one.
            SetPopupCollider(entity.InsideTako(), true);
            SetPopupCollider(entity.OutsideTako(), true);
            break;
        case PlayerSelection::HERMIT: ExitFriendControl(entity); break;
        // The plum states do no work on leaving; the next Enter resets the popup colliders they
        // set.
        default: break;
    }
}

}  // namespace tako
