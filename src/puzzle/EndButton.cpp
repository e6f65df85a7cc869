/*
 * Places the effector on the node once in Start, then polls each frame for an obstacle and turns
 * changes into animator flags. The inherited _isObstacleOverlap holds the last state shown, so it
 * must change together with "isLock".
 */
#include "puzzle/EndButton.h"

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/render/ParticleSystem.h"
#include "player/MechanicManager.h"
#include "world/NodeEffectorSO.h"

namespace tako {

void EndButton::Fields(FieldList<EndButton>& f) {
    f.Add("Particles", &EndButton::Particles);
}

void EndButton::Start() { FindCurrentNode(); }

void EndButton::Update() { FindOverlapCageObstacle(); }

void EndButton::FindOverlapCageObstacle() {
    const bool covered = IsCoveredByObstacle();
    if (covered && !_isObstacleOverlap) {
        _isObstacleOverlap = true;
        SetAnimatorBool("isLock", true);
    } else if (!covered && _isObstacleOverlap) {
        _isObstacleOverlap = false;
        SetAnimatorBool("isLock", false);
    }
}

// Runs the effector at once, whether or not an obstacle covers the button; with no effector
// assigned it does nothing.
void EndButton::ExecuteNodeEffector(MechanicManager& mm) {
    if (NodeEffectorSO* effector = _effector.Get()) {
        effector->Execute(mm);
    }
}

void EndButton::ShowEndLight() { SetAnimatorBool("isSpin", true); }

void EndButton::SetAnimatorBool(const char* name, bool value) const {
    if (Animator* animator = GetComponent<Animator>()) {
        animator->SetBool(name, value);
    }
}

}  // namespace tako
