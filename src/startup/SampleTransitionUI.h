#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "startup/ITransitionScreenFader.h"

namespace tako {

class CanvasGroup;

namespace Ostrel::SceneManagement {

// A transition screen that fades its canvas group in steps: each step waits 1/fadeTime seconds and changes the
// opacity by fadeAlphaInterval, out-transitions up to opaque, in-transitions down to clear; the callback runs
// one step after the last change. A fade that cannot step (a step of 0, or no time) jumps to its end and calls
// back at once. Starting a fade stops the one still running.
class SampleTransitionUI : public Component, public ITransitionScreenFader {
    TAKO_COMPONENT(SampleTransitionUI, Component)

public:
    float fadeAlphaInterval = 0.1f;  // opacity change of one step
    float fadeTime = 20.0f;          // steps per second
    Ref<CanvasGroup> canvas;

    // Takes the own canvas group unless one is authored; logs an error when there is none.
    void Created() override;
    // Lets the scene loader find this transition and play its in-transition.
    void Start() override;

    void PlaySceneOutTransition(std::function<void()> callback) override;
    void PlaySceneOutTransition() override;
    void PlaySceneInTransition(std::function<void()> callback) override;
    void PlaySceneInTransition() override;

    static void Fields(FieldList<SampleTransitionUI>& f);

private:
    void Fade(float step, float endAlpha, std::function<void()> callback);
    Routine FadeSteps(float step, float endAlpha, std::function<void()> callback);

    RoutineHandle _fade;
};

}  // namespace Ostrel::SceneManagement
}  // namespace tako
