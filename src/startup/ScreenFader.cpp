/*
 * Plays a scene's enter and exit transitions as named animator states, chosen by a FadeType.
 * Created measures the exit clip, whose length SceneController reads as its wait. All four play
 * methods meet in Fade, which starts the clip and then queues the callback or runs it on the spot.
 */
#include "startup/ScreenFader.h"

#include <array>
#include <cstddef>

#include "level/ActionSequenceRunner.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"

namespace tako {

namespace {

struct FadeClips {
    std::string enter;
    std::string exit;
};

// Indexed by the FadeType value, so the rows must keep the enum's order. The enter clip comes
// first in each row, although its name says FadeOut.
const std::array<FadeClips, 6>& Clips() {
    static const std::array<FadeClips, 6> clips{{
        {"OnStartSceneFadeOut001", "OnEndSceneFadeIn001"},
        {"OnStartSceneFadeOut002", "OnEndSceneFadeIn002"},
        {"C_CircleFadeOut", "C_CircleFadeIn"},
        {"FadeOut_NoContinue000", "FadeIn_NoContinue000"},
        {"C_BlackFadeOut", "C_BlackFadeIn"},
        {"C_BlackFadeOut_NoContinue", "C_BlackFadeIn_NoContinue"},
    }};
    return clips;
}

const FadeClips& ClipsOf(FadeType type) {
    const auto index = static_cast<std::size_t>(type);
    // Value 4 gives the C_BlackFade pair. A value outside the table, such as 9, falls back to
    // SIDEFADE002; a negative one does too, as the cast makes it a huge index.
    return index < Clips().size() ? Clips()[index] : Clips()[static_cast<std::size_t>(FadeType::SIDEFADE002)];
}

}  // namespace

// In the enum's order as well, since Fields uses this list to name the values of both fade types.
const std::vector<std::string>& FadeTypeNames() {
    static const std::vector<std::string> names{"SIDEFADE001", "SIDEFADE002",         "CIRCLEFADE",
                                                "SIDEFADE_NOCONTINUE", "BLACKFADE", "BLACKFADE_NOCONTINUE"};
    return names;
}

const std::string& EnterClipName(FadeType type) { return ClipsOf(type).enter; }
const std::string& ExitClipName(FadeType type) { return ClipsOf(type).exit; }

void ScreenFader::Fields(FieldList<ScreenFader>& f) {
    f.Add("_startAlpha", &ScreenFader::_startAlpha);
    f.Enum("_enterFadeType", &ScreenFader::_enterFadeType, FadeTypeNames());
    f.Enum("_exitFadeType", &ScreenFader::_exitFadeType, FadeTypeNames());
    f.Add("_fadeImageObj", &ScreenFader::_fadeImageObj);
    f.Add("_animator", &ScreenFader::_animator);
}

void ScreenFader::Created() {
    if (CanvasGroup* group = GetComponent<CanvasGroup>()) {
        group->SetAlpha(_startAlpha);
    }
    // Without such a child, _fadeImageObj keeps the value it had, whereas _animator below is
    // replaced even by null.
    if (Transform* image = GetTransform().Find("FadeImage")) {
        _fadeImageObj = &image->Owner();
    }
    _animator = GetComponent<Animator>();
    if (Animator* animator = _animator.Get()) {
        for (const AnimatorClipInfo& clip : animator->Clips()) {
            // The first clip with the exit name sets the duration. With no animator or no match,
            // the default of 0.5 seconds stays.
            if (clip.Name == ExitClipName(_exitFadeType)) {
                EndClipDuration = clip.Length;
                break;
            }
        }
    }
}

void ScreenFader::PlaySceneOutTransition(std::function<void()> callback) {
    Fade(ExitClipName(_exitFadeType), std::move(callback));
}
void ScreenFader::PlaySceneOutTransition() { Fade(ExitClipName(_exitFadeType), {}); }
void ScreenFader::PlaySceneInTransition(std::function<void()> callback) {
    Fade(EnterClipName(_enterFadeType), std::move(callback));
}
void ScreenFader::PlaySceneInTransition() { Fade(EnterClipName(_enterFadeType), {}); }

void ScreenFader::Fade(const std::string& fadeClipName, std::function<void()> callback) {
    // A missing animator skips only the clip; the callback is still handled.
    if (Animator* animator = _animator.Get()) {
        animator->Play(fadeClipName);
    }
    if (callback) {
        ActionSequenceRunner* runner = GetComponent<ActionSequenceRunner>();
        // Both the runner and its sequencer are needed for queueing. If either is missing, the
        // callback runs inside this call, before the play method returns.
        if (runner != nullptr && runner->Sequencer() != nullptr) {
            runner->QueueSequence(std::move(callback), false);
        } else {
            // Nothing could ever continue the callback here; go on at once rather than never leave the scene.
            callback();
        }
    }
}

}  // namespace tako
