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

protected:
    // The shared opening: unlocks the next level and closes the input (taps, swipes, and the swipe lock).
    // Returns the runner to queue on, or null when the mechanic manager's object has none.
    static ActionSequenceRunner* CommonOpening(MechanicManager& entity);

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
