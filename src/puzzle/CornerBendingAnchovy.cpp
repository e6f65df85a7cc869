/*
 * Drives the animator through the int "State" instead of triggers. Start sets it from the corner
 * the block reports, and later each signal from the shared PlayBendingAnimation overwrites it
 * through Send.
 */
#include "puzzle/CornerBendingAnchovy.h"

#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "puzzle/IConductorFriendEffectee.h"

namespace tako {

namespace {

int StateOf(NodeCornerType corner) {
    switch (corner) {
        case NodeCornerType::BENDIN: return 1;
        case NodeCornerType::BENDOUT: return 2;
        case NodeCornerType::NONE: break;
    }
    return 0;
}

}  // namespace

// Without an animator or a carried thing on the same object, "State" keeps the value the animator
// already has.
void CornerBendingAnchovy::Start() {
    IConductorFriendEffectee* block = Owner().GetComponent<IConductorFriendEffectee>();
    if (Animator* anim = _anim.Get(); anim != nullptr && block != nullptr) {
        anim->SetInt("State", StateOf(block->ReadTurnCorner()));
    }
}

void CornerBendingAnchovy::Send(Signal signal) {
    Animator* anim = _anim.Get();
    if (anim == nullptr) return;
    switch (signal) {
        case Signal::BendIn: anim->SetInt("State", StateOf(NodeCornerType::BENDIN)); break;
        case Signal::BendOut: anim->SetInt("State", StateOf(NodeCornerType::BENDOUT)); break;
        case Signal::Unbend: anim->SetInt("State", StateOf(NodeCornerType::NONE)); break;
    }
}

}  // namespace tako
