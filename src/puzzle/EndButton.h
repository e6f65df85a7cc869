#pragma once

#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"
#include "puzzle/IPuzzleElement.h"
#include "world/NodeEffectorSO.h"

namespace tako {

class Animator;
class MechanicManager;

// The level's end switch: places its effector on the node beneath it, shows a locked look while a cage
// obstacle stands on it, and offers the end light and the particles the completion sequence plays.
class EndButton : public Component, public IPuzzleElement {
    TAKO_COMPONENT(EndButton, Component)

public:
    static void Fields(FieldList<EndButton>& f);

    void Start() override;
    void Update() override;

    PlayerSelection Location() const override { return _location; }
    void SetLocation(PlayerSelection location) override { _location = location; }

    // The effector goes onto the node beneath, marked as placed by hand.
    void FindCurrentNode();
    // "isLock" follows whether an obstacle covers the button, written only when that changes.
    void FindOverlapCageObstacle();
    // Hides the plane of every wall piece under the button.
    void FindOverlapWall();
    // Runs the effector now (the pause menu's skip-level button).
    void ExecuteNodeEffector(MechanicManager& mm);
    // "isSpin" on: the end light of the completion sequence.
    void ShowEndLight();

    NodeEffectorSO* Effector() const { return _effector.Get(); }
    void SetEffector(NodeEffectorSO* effector) { _effector = effector; }
    bool IsObstacleOverlap() const { return _isObstacleOverlap; }

    // 0 plays with the end light, 1 when the character leaves through the button.
    std::vector<Ref<ParticleSystem>> Particles;

private:
    void SetAnimatorBool(const char* name, bool value) const;

    AssetRef<NodeEffectorSO> _effector;
    PlayerSelection _location = PlayerSelection::OUTSIDE_PLUM;
    bool _isObstacleOverlap = false;
};

}  // namespace tako
