/*
 * Drives a canvas group's opacity over time and calls back when the change is over. The play
 * methods differ only in direction and callback and lead to Fade, which replaces the running fade
 * and either jumps to the end value or starts FadeSteps. The sign of the step carries the
 * direction, and endAlpha serves the cases that do not step.
 */
#include "startup/SampleTransitionUI.h"

#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "startup/SceneController.h"

namespace tako::Ostrel::SceneManagement {

void SampleTransitionUI::Fields(FieldList<SampleTransitionUI>& f) {
    f.Add("fadeAlphaInterval", &SampleTransitionUI::fadeAlphaInterval);
    f.Add("fadeTime", &SampleTransitionUI::fadeTime);
    f.Add("canvas", &SampleTransitionUI::canvas);
}

void SampleTransitionUI::Created() {
    if (!canvas) {
        canvas = GetComponent<CanvasGroup>();
    }
    if (!canvas) {
        Log::Error("Unable to find CanvasGroup Component");
    }
}

void SampleTransitionUI::Start() { SceneController::Instance().EnterScene(); }

void SampleTransitionUI::PlaySceneOutTransition(std::function<void()> callback) {
    Fade(fadeAlphaInterval, 1.0f, std::move(callback));
}
void SampleTransitionUI::PlaySceneOutTransition() { Fade(fadeAlphaInterval, 1.0f, {}); }
void SampleTransitionUI::PlaySceneInTransition(std::function<void()> callback) {
    Fade(-fadeAlphaInterval, 0.0f, std::move(callback));
}
void SampleTransitionUI::PlaySceneInTransition() { Fade(-fadeAlphaInterval, 0.0f, {}); }

void SampleTransitionUI::Fade(float step, float endAlpha, std::function<void()> callback) {
    // A fade stopped here does not reach its callback.
    StopRoutine(_fade);
    if (!Owner().ActiveInHierarchy()) {
        // A hidden transition cannot run its steps; it must still let the caller go on.
        if (CanvasGroup* group = canvas.Get()) {
            group->SetAlpha(endAlpha);
        }
        if (callback) {
            callback();
        }
        return;
    }
    _fade = StartRoutine(FadeSteps(step, endAlpha, std::move(callback)));
}

Routine SampleTransitionUI::FadeSteps(float step, float endAlpha, std::function<void()> callback) {
    if (step != 0.0f && fadeTime > 0.0f) {
        for (;;) {
            // With 20 steps per second and 0.1 per step, a fade from 1 to 0 takes about half a
            // second.
            co_await WaitSeconds{1.0f / fadeTime};
            CanvasGroup* group = canvas.Get();
            // Without a group alpha takes the end value, which fails the test below, so the loop
            // ends before group is used and the callback still runs.
            const float alpha = group != nullptr ? group->Alpha() : endAlpha;
            if (!((step < 0.0f && alpha > 0.0f) || (step > 0.0f && alpha < 1.0f))) {
                break;
            }
            group->SetAlpha(alpha + step);
        }
    } else if (CanvasGroup* group = canvas.Get()) {
        group->SetAlpha(endAlpha);
    }
    if (callback) {
        callback();
    }
}

}  // namespace tako::Ostrel::SceneManagement
