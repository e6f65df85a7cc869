/*
 * Plays the enter or exit clip and sees to it that the caller's callback gets its turn. The four
 * transition methods all end in Fade, which starts the clip and then either queues the callback on
 * the ActionSequenceRunner or calls it directly. Created has to run before a transition, since it
 * resolves the animator and the exit clip's length.
 */
#include "startup/AnimatedScreenFader.h"

#include <utility>

#include "level/ActionSequenceRunner.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "save/GameRecords.h"

namespace tako {

void AnimatedScreenFader::Fields(FieldList<AnimatedScreenFader>& f) {
    f.Add("_fadeImageObj", &AnimatedScreenFader::_fadeImageObj);
    f.Add("_animator", &AnimatedScreenFader::_animator);
}

void AnimatedScreenFader::Created() {
    if (!_fadeImageObj) {
        if (Transform* image = GetTransform().Find("FadeImage")) {
            _fadeImageObj = &image->Owner();
        }
    }
    if (!_animator) {
        _animator = GetComponent<Animator>();
    }
    // Done here and not in a constructor, where the derived class's ExitClip() could not be
    // reached yet.
    if (Animator* animator = _animator.Get()) {
        for (const AnimatorClipInfo& clip : animator->Clips()) {
            if (clip.Name == ExitClip()) {
                EndClipDuration = clip.Length;
                break;
            }
        }
    }
}

void AnimatedScreenFader::PlaySceneOutTransition(std::function<void()> callback) {
    Fade(ExitClip(), std::move(callback));
}
void AnimatedScreenFader::PlaySceneOutTransition() { Fade(ExitClip(), {}); }
void AnimatedScreenFader::PlaySceneInTransition(std::function<void()> callback) {
    Fade(EnterClip(), std::move(callback));
}
void AnimatedScreenFader::PlaySceneInTransition() { Fade(EnterClip(), {}); }

// At speed 2 an exit clip of 0.5 s leaves SceneOutTransitionRemaining at 0.25 s.
float AnimatedScreenFader::FadeSpeed() { return GameRecords::ReduceMotion() ? ReducedMotionFadeSpeed : 1.0f; }

void AnimatedScreenFader::Fade(const std::string& fadeClipName, std::function<void()> callback) {
    Animator* animator = _animator.Get();
    if (animator != nullptr) {
        // Set on normal fades too: the 1 undoes the higher speed of an earlier fade once the
        // setting is off.
        animator->SetSpeed(FadeSpeed());
        animator->Play(fadeClipName);  // an unknown state is reported by the animator
    } else {
        Log::Warning("Screen fader \"" + Name() + "\" has no animator to play \"" + fadeClipName + "\"");
    }
    if (!callback) {
        return;
    }
    const AnimatorController* controller = animator != nullptr ? animator->Controller() : nullptr;
    // A negative index means the controller has no such state; then no clip event would come to
    // release the queue.
    const bool clipPlays = controller != nullptr && controller->FindState(fadeClipName) >= 0;
    ActionSequenceRunner* runner = GetComponent<ActionSequenceRunner>();
    if (clipPlays && runner != nullptr && runner->Sequencer() != nullptr) {
        runner->QueueSequence(std::move(callback), false);
        return;
    }
    // Without the clip or the scene's queue nothing would ever run the callback: go on at once rather than
    // never leave the scene.
    callback();
}

}  // namespace tako
