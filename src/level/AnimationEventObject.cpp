/*
 * Starts an animator change and then watches, frame by frame, for the state it should lead to.
 * Execute refuses a missing animator before a routine exists, so its true result means that the
 * step was started, not that it has finished; completion shows only in IsDone.
 */
#include "level/AnimationEventObject.h"

#include "platform/anim/Animator.h"
#include "platform/io/Log.h"

namespace tako {

void AnimationEventObject::Fields(FieldList<AnimationEventObject>& f) {
    f.Add("_targetAnimator", &AnimationEventObject::_targetAnimator)
        .Add("_animatorTriggerParameterName", &AnimationEventObject::_animatorTriggerParameterName)
        .Add("_animatorBoolParameterName", &AnimationEventObject::_animatorBoolParameterName)
        .Add("_animatorBoolParameter", &AnimationEventObject::_animatorBoolParameter)
        .Add("_sourceStateName", &AnimationEventObject::_sourceStateName)
        .Add("_destStateName", &AnimationEventObject::_destStateName);
}

bool AnimationEventObject::Execute(GameLevelManager* levelManager, SceneObject* source) {
    (void)levelManager;
    (void)source;
    IsDone = false;
    if (_targetAnimator.Get() == nullptr) {
        Log::Error("Event step \"" + Name() + "\" has no animator; skipped");
        return false;
    }
    StartRoutine(Animate());
    return true;
}

Routine AnimationEventObject::Animate() {
    if (Animator* animator = _targetAnimator.Get()) {
        // A trigger name takes precedence over a bool name. With both empty nothing is set, and
        // the routine only watches for the destination state.
        if (!_animatorTriggerParameterName.empty()) {
            animator->SetTrigger(_animatorTriggerParameterName);
        } else if (!_animatorBoolParameterName.empty()) {
            animator->SetBool(_animatorBoolParameterName, _animatorBoolParameter);
        }
    }
    if (!_destStateName.empty()) {
        for (;;) {
            // Fetched again on each pass, as the animator may be destroyed between frames; the
            // routine then ends with IsDone still false.
            const Animator* animator = _targetAnimator.Get();
            if (animator == nullptr) {
                co_return;
            }
            // Tested before the first wait, so a state that is already current counts as reached.
            if (animator->CurrentState().Name == _destStateName) {
                IsDone = true;
                break;
            }
            co_await NextFrame{};
        }
    }
    co_await NextFrame{};
}

}  // namespace tako
