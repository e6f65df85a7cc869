#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "startup/ITransitionScreenFader.h"

namespace tako {

class Animator;

// The transitions a screen fader can play; each has an enter clip and an exit clip.
enum class FadeType : std::int32_t {
    SIDEFADE001 = 0,
    SIDEFADE002 = 1,
    CIRCLEFADE = 2,
    SIDEFADE_NOCONTINUE = 3,
    BLACKFADE = 4,
    BLACKFADE_NOCONTINUE = 5,
};

const std::vector<std::string>& FadeTypeNames();
// Animator state names of the clips played on entering and on leaving a scene.
const std::string& EnterClipName(FadeType type);
const std::string& ExitClipName(FadeType type);

// The game's transition screen, driven by named animator states. A fade with a callback queues it on the
// fader's ActionSequenceRunner, locking after it; the clip's animation event continues the scene's action
// queue, which runs the callback.
class ScreenFader : public Component, public Ostrel::SceneManagement::ITransitionScreenFader {
    TAKO_COMPONENT(ScreenFader, Component)

public:
    // Length in seconds of the exit clip (the loader waits this long before the next scene activates).
    float EndClipDuration = 0.5f;

    void Created() override;

    void PlaySceneOutTransition(std::function<void()> callback) override;
    void PlaySceneOutTransition() override;
    void PlaySceneInTransition(std::function<void()> callback) override;
    void PlaySceneInTransition() override;

    FadeType EnterFadeType() const { return _enterFadeType; }
    FadeType ExitFadeType() const { return _exitFadeType; }

    static void Fields(FieldList<ScreenFader>& f);

private:
    void Fade(const std::string& fadeClipName, std::function<void()> callback);

    float _startAlpha = 1.0f;
    FadeType _enterFadeType = FadeType::SIDEFADE002;
    FadeType _exitFadeType = FadeType::SIDEFADE002;
    Ref<SceneObject> _fadeImageObj;
    Ref<Animator> _animator;
};

}  // namespace tako
