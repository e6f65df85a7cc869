#pragma once

#include <functional>

#include "platform/core/Ref.h"
#include "world/NodeEffectorSO.h"

namespace tako {

class ActionSequenceRunner;
class CameraZoom;
class EndButton;
class GameLevelManager;
class LevelComplete;

// Base of the effectors that complete the level: what their sequences share and the objects they drive. The
// sequences are queued on the mechanic manager's ActionSequenceRunner, so they run on the scene's shared queue.
class CompletionNodeEffector : public NodeEffectorSO {
public:
    using NodeEffectorSO::NodeEffectorSO;

    bool IsEmpty() const override { return false; }

    // Nothing for an excepted character. Otherwise the effector's start, then the shared opening (the next level
    // unlocked, the input closed: taps, swipes and the swipe lock), then its steps on the mechanic manager's
    // runner, started at once. True unless the character is excepted.
    bool Execute(MechanicManager& entity) final;

protected:
    // What happens at once, before the opening: sounds, music, the zoom's duration.
    virtual void Begin(MechanicManager& entity) = 0;
    // The completion's steps, the last of them NextLevelStep.
    virtual void QueueSteps(ActionSequenceRunner& runner, const Ref<MechanicManager>& manager) const = 0;

    // The level's objects the sequences use; each may be missing (null).
    static CameraZoom* MainCameraZoom(MechanicManager& entity);
    static EndButton* LevelEndButton(MechanicManager& entity);
    static LevelComplete* LevelCompleteScreen();
    // Asks the level's background music to fade out.
    static void FadeOutMusic(float duration, float percentage);
    // The last step of every completion sequence: on to the next level.
    static std::function<void()> NextLevelStep(Ref<MechanicManager> manager);
};

}  // namespace tako
