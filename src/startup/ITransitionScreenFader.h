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
};

}  // namespace tako::Ostrel::SceneManagement
