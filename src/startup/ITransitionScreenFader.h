#pragma once

#include <functional>

namespace tako::Ostrel::SceneManagement {

// A scene's transition screen. The callback runs when the transition reaches the point where the caller may
// go on.
class ITransitionScreenFader {
public:
    virtual ~ITransitionScreenFader() = default;

    virtual void PlaySceneOutTransition(std::function<void()> callback) = 0;
    virtual void PlaySceneOutTransition() = 0;
    virtual void PlaySceneInTransition(std::function<void()> callback) = 0;
    virtual void PlaySceneInTransition() = 0;

    // Seconds the out-transition still plays after its callback has run: the scene loader holds the next scene
    // back at least this long, so the transition is never cut short. A fader that calls back at its end says 0.
    virtual float SceneOutTransitionRemaining() const { return 0.0f; }
};

}  // namespace tako::Ostrel::SceneManagement
