#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"
#include "puzzle/EndElement.h"

namespace tako {

class MechanicManager;

// The level's end switch: places its effector on the node beneath it, shows a locked look while a cage
// obstacle stands on it, and offers the end light and the particles the completion sequence plays.
class EndButton : public EndElement {
    TAKO_COMPONENT(EndButton, EndElement)

public:
    static void Fields(FieldList<EndButton>& f);

    void Start() override;
    void Update() override;

    // "isLock" follows whether an obstacle covers the button, written only when that changes.
    void FindOverlapCageObstacle();
    // Runs the effector now (the pause menu's skip-level button).
    void ExecuteNodeEffector(MechanicManager& mm);
    // "isSpin" on: the end light of the completion sequence.
    void ShowEndLight();

    // 0 plays with the end light, 1 when the character leaves through the button.
    std::vector<Ref<ParticleSystem>> Particles;

private:
    void SetAnimatorBool(const char* name, bool value) const;
};

}  // namespace tako
