#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "startup/ITransitionScreenFader.h"

namespace tako {

class Animator;

// A transition screen that plays named animator states: the enter clip when a scene starts, the exit clip when
// it is left. A transition with a callback queues it on the fader's ActionSequenceRunner, locking after it; the
// clip's "ContinueSequence" event (at the exit clip's start) then runs it.
class AnimatedScreenFader : public Component, public Ostrel::SceneManagement::ITransitionScreenFader {
    TAKO_COMPONENT(AnimatedScreenFader, Component)

public:
    // With the setting ReduceMotion the fades play this much faster.
    static constexpr float ReducedMotionFadeSpeed = 2.0f;

    // Length in seconds of the exit clip: how long the loader lets it play before the next scene comes in.
    // Taken from the animator's clip of that name when created; 0.5 when it has none.
    float EndClipDuration = 0.5f;

    // Finds the child "FadeImage" and the own animator (unless authored) and the exit clip's length.
    void Created() override;

    void PlaySceneOutTransition(std::function<void()> callback) override;
    void PlaySceneOutTransition() override;
    void PlaySceneInTransition(std::function<void()> callback) override;
    void PlaySceneInTransition() override;
    // The exit clip's length at the speed the fades play now.
    float SceneOutTransitionRemaining() const override { return EndClipDuration / FadeSpeed(); }
    // 1, or ReducedMotionFadeSpeed while the setting ReduceMotion is on (read at every fade).
    static float FadeSpeed();

    SceneObject* FadeImage() const { return _fadeImageObj.Get(); }
    Animator* FadeAnimator() const { return _animator.Get(); }

    // Animator state names of the clips played on entering and on leaving a scene.
    virtual const std::string& EnterClip() const = 0;
    virtual const std::string& ExitClip() const = 0;

    static void Fields(FieldList<AnimatedScreenFader>& f);

private:
    void Fade(const std::string& fadeClipName, std::function<void()> callback);

    Ref<SceneObject> _fadeImageObj;
    Ref<Animator> _animator;
};

}  // namespace tako
