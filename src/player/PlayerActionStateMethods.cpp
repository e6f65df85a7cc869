/*
 * Carries out the work of the player's WALK, IDLE, FALL and DEAD states. The idle update changes
 * to WALK once a node is buffered; the walk entry looks for a path to it, the walk update traces
 * that path, and the walk exit puts both characters back in place. These functions change state
 * themselves through PlayerActionFSM, so an Exit and another Enter can run inside a running Enter
 * or Update. What a walk entry hides or shuts, the walk exit has to restore.
 */
#include "player/PlayerActionStateMethods.h"

#include "level/ActionSequenceRunner.h"
#include "level/GameLevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "player/MechanicManager.h"
#include "player/PlayerSafeStateSubject.h"
#include "player/Slider.h"
#include "player/Tako.h"
#include "world/CubeManager.h"
#include "world/Node.h"
#include "world/NodeLink.h"

namespace tako {

namespace {

constexpr const char* kDeathFade = "OnPlayerDeathFadeIn001";

void SetBothTappable(MechanicManager& entity, bool tappable) {
    for (Tako* tako : {entity.InsideTako(), entity.OutsideTako()}) {
        if (tako != nullptr) tako->SetIsTappable(tappable);
    }
}

// Plays the death fade on the level's screen fader (the object at the level manager's fader path).
void PlayDeathFade(MechanicManager& entity) {
    GameLevelManager* level = entity.LevelManager();
    SceneObject* fader = level != nullptr ? SceneObject::Find(level->SceneScreenFaderName()) : nullptr;
    if (Animator* animator = fader != nullptr ? fader->GetComponent<Animator>() : nullptr) {
        animator->Play(kDeathFade);
    }
}

// Queues the fade and then the return to IDLE, and starts the sequence. Without a runner nothing
// is queued, so the state is not changed from here.
void EnterDead(MechanicManager& entity) {
    ActionSequenceRunner* runner = entity.GetComponent<ActionSequenceRunner>();
    if (runner == nullptr) {
        return;
    }
    // The queued steps can run after this call has returned, so they hold a Ref and test it
    // instead of keeping the plain reference.
    const Ref<MechanicManager> manager(&entity);
    runner->QueueSequence(
        [manager] {
            if (manager) PlayDeathFade(*manager.Get());
        },
        false);
    runner->QueueSequence(
        [manager] {
            // Going through ChangeState runs the idle entry, which makes the characters tappable
            // again and saves.
            if (manager) manager->PlayerActionFSM.ChangeState(PlayerActionState::IDLE);
        },
        true);
    runner->StartSequence();
}

void EnterIdle(MechanicManager& entity) {
    SetBothTappable(entity, true);
    if (PlayerSafeStateSubject* subject = entity.GetComponent<PlayerSafeStateSubject>()) {
        subject->NotifySave(entity);
    }
    entity.SavePlayerStates(entity);
}

// Tries only the front buffered node. With A and B buffered, a path to A drops B; if A is refused,
// only A is gone, and a later idle update starts a new walk towards B.
void EnterWalk(MechanicManager& entity) {
    Tako* selected = entity.SelectedTako();
    bool found = false;
    Ref<SceneObject> destination;
    if (!entity.BufferedNodes().empty()) {
        destination = entity.BufferedNodes().front();
        entity.BufferedNodes().pop_front();
        found = selected != nullptr && destination && selected->FindPath(entity, *destination.Get());
    }
    if (found) {
        // A found path implies a selected character, so it is used below without a null test.
        entity.BufferedNodes().clear();
        selected->PlayAnimation("isWalking", true);
        Tako::SetNodesWalked(Tako::NodesWalked() - 1);
        if (Tako* partner = selected->Other()) {
            partner->DisplayMesh(false);
            partner->SetIsDisplayShadow(false);
        }
        entity.SetTakoSwippable(false);
        return;
    }
    // The revert runs the walk exit and the previous state's entry before the head shake is
    // played.
    entity.PlayerActionFSM.RevertToPreviousState();
    if (selected != nullptr) {
        selected->PlayAnimation("shakeHead");
    }
    // The refused node says so too: its marker shakes and flashes.
    if (const Node* node = destination ? destination->GetComponent<Node>() : nullptr) {
        node->SetMarkerTrigger("isSelectFailed");
    }
}

void ExitWalk(MechanicManager& entity) {
    GameLevelManager* level = entity.LevelManager();
    if (CubeManager* cubes = level != nullptr ? level->CurrentCubeManager() : nullptr) {
        for (const auto& link : cubes->GetMostVisibleNodes()) {
            const Node* node = link ? link->GetNode() : nullptr;
            SceneObject* marker = node != nullptr ? node->PointMeshObject() : nullptr;
            if (Animator* animator = marker != nullptr ? marker->GetComponent<Animator>() : nullptr) {
                animator->SetBool("isNodeStatic", false);
            }
        }
    }
    Tako* selected = entity.SelectedTako();
    if (selected == nullptr) {
        return;
    }
    Tako* partner = selected->Other();
    selected->PlayAnimation("isWalking", false);
    if (partner != nullptr) partner->PlayAnimation("isWalking", false);

    // Snaps the pair to the node: with the node at (10, 0, 10) and an offset of (5, -5, 5), the
    // partner lands on (15, -5, 15).
    if (const Node* node = selected->GetCurrentNode()) {
        const Vec3 position = node->GetTransform().Position();
        selected->TeleportToPoint(position);
        if (partner != nullptr) partner->TeleportToPoint(position + selected->OtherOffset());
    }
    // Recorded after the teleport, so that the previous positions match the snapped ones.
    selected->SetPreviousPlayerPosition(selected->GetTransform().Position());
    if (partner != nullptr) {
        partner->SetPreviousPlayerPosition(partner->GetTransform().Position());
        // The mesh returns only where the slider shows the partner; the shadow is switched on in
        // either case.
        if (Slider::IsVisible(partner->GetTransform(), partner->Location())) {
            partner->DisplayMesh(true);
        }
        partner->SetIsDisplayShadow(true);
    }
    entity.SetTakoSwippable(true);
    if (Slider* slider = level != nullptr ? level->Slider() : nullptr) {
        slider->ResetRubberBand();
    }
}

bool IsPlumSelected(const MechanicManager& entity) {
    const PlayerSelection selection = entity.PlayerSelectionFSM.CurrentState();
    return selection == PlayerSelection::INSIDE_PLUM || selection == PlayerSelection::OUTSIDE_PLUM;
}

}  // namespace

void PlayerActionStateMethods::Enter(PlayerActionState state, MechanicManager& entity) {
    // Has to come before the switch: the idle entry opens tapping again, also when a refused walk
    // reverts to IDLE inside EnterWalk.
    SetBothTappable(entity, false);
    switch (state) {
        case PlayerActionState::DEAD: EnterDead(entity); break;
        case PlayerActionState::IDLE: EnterIdle(entity); break;
        case PlayerActionState::WALK: EnterWalk(entity); break;
        case PlayerActionState::FALL: break;
    }
}

void PlayerActionStateMethods::Update(PlayerActionState state, MechanicManager& entity) {
    if (!IsPlumSelected(entity)) {
        return;
    }
    Tako* selected = entity.SelectedTako();
    switch (state) {
        case PlayerActionState::IDLE:
            if (!entity.BufferedNodes().empty()) {
                entity.PlayerActionFSM.ChangeState(PlayerActionState::WALK);
            }
            // The state change can run exit and entry work, so the selection is read again. The
            // node is recorded even on the frame that starts a walk.
            selected = entity.SelectedTako();
            if (selected != nullptr) {
                if (Node* node = selected->GetCurrentNode()) {
                    selected->SetPreviousTravelledNode(&node->Owner());
                }
            }
            break;
        case PlayerActionState::WALK:
            if (selected != nullptr) selected->TracePath(entity);
            break;
        default: break;
    }
}

void PlayerActionStateMethods::Exit(PlayerActionState state, MechanicManager& entity) {
    if (state == PlayerActionState::WALK) {
        ExitWalk(entity);
    }
}

}  // namespace tako
