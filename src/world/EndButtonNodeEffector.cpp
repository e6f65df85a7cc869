/*
 * Plays the level-complete sequence of an end button. The sound, the music fade and the zoom
 * duration are dealt with at once in Begin, while QueueSteps hands the runner a chain of small
 * steps that run later. Those steps share nothing but a manager reference and copied numbers, and
 * look up the camera, button and screen afresh when they run. Both variants of the ending start
 * with the same steps and close with the step for the next level.
 */
#include "world/EndButtonNodeEffector.h"

#include "audio/SoundEventDirect.h"
#include "camera/CameraZoom.h"
#include "level/ActionSequenceRunner.h"
#include "level/LevelComplete.h"
#include "platform/anim/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "player/MechanicManager.h"
#include "player/Tako.h"
#include "puzzle/EndButton.h"
#include "startup/LevelManager.h"

namespace tako {

namespace {

// Does nothing for a missing button, an index past the end of its list or an empty slot, so a
// button with a single particle system skips the effect at index 1.
void PlayParticle(EndButton* button, std::size_t index) {
    if (button == nullptr || index >= button->Particles.size()) return;
    if (ParticleSystem* particles = button->Particles[index].Get()) particles->Play();
}

}  // namespace

EndButtonNodeEffector::EndButtonNodeEffector(std::string name, int nodePriority,
                                             std::vector<PlayerSelection> playerException,
                                             int ignoreExecutionOnSelectLayers, std::string path)
    : CompletionNodeEffector(std::move(name), nodePriority, std::move(playerException), ignoreExecutionOnSelectLayers,
                             std::move(path)) {}

void EndButtonNodeEffector::Begin(MechanicManager& entity) {
    entity.PlaySound(SoundEventDirect::EventType::Sound2);
    FadeOutMusic(1.5f, 0.2f);
    // Sets just the duration; the sizes to zoom to are set by the steps queued in QueueSteps.
    if (CameraZoom* zoom = MainCameraZoom(entity)) {
        zoom->ZoomDuration = _cameraZoomDuration;
    }
}

void EndButtonNodeEffector::QueueSteps(ActionSequenceRunner& runner, const Ref<MechanicManager>& manager) const {
    // Copied to locals so that the lambdas capture plain values and do not reach back into this
    // effector when they run.
    const float cameraZoom = _cameraZoom;
    const float cameraReset = _cameraReset;
    runner.QueueSequence(
        [manager] {
            // The count of walked nodes is read when the step runs, not when it is queued.
            if (manager) LevelManager::SavePlayerAchievement(Tako::NodesWalked());
        },
        true);
    runner.QueueSequence(
        [manager, cameraZoom] {
            // The manager may be gone by the time a step runs, so each step that uses it tests it
            // first.
            if (!manager) return;
            if (CameraZoom* zoom = MainCameraZoom(*manager.Get())) zoom->ZoomToSize = cameraZoom;
            if (Tako* selected = manager->SelectedTako()) selected->RotateToCamera(1.0f);
            EndButton* button = LevelEndButton(*manager.Get());
            if (button != nullptr) button->ShowEndLight();
            PlayParticle(button, 0);
            if (LevelComplete* screen = LevelCompleteScreen()) screen->Enable();
        },
        1.7f);
    runner.QueueSequence(
        [] {
            if (LevelComplete* screen = LevelCompleteScreen()) screen->ShowDoor();
        },
        1.0f);
    runner.QueueSequence(
        [] {
            if (LevelComplete* screen = LevelCompleteScreen()) screen->SetLightBeam();
        },
        1.8f);
    runner.QueueSequence(
        [] {
            if (LevelComplete* screen = LevelCompleteScreen()) screen->SetLightLevelEnd();
        },
        1.5f);
    // The flag is read while queueing, so changing it later does not alter a queued sequence.
    // Either branch adds two steps, which makes eight with the five before and the one after.
    if (_isEndLevel) {
        runner.QueueSequence(
            [] {
                if (LevelComplete* screen = LevelCompleteScreen()) screen->ActivateDoor();
            },
            0.5833333f);
        runner.QueueSequence(
            [] {
                if (LevelComplete* screen = LevelCompleteScreen()) screen->OpenDoor();
            },
            3.0f);
    } else {
        runner.QueueSequence(
            [] {
                if (LevelComplete* screen = LevelCompleteScreen()) {
                    screen->HideDoor();
                    if (Animator* animator = screen->GetComponent<Animator>()) animator->Play("fadeout");
                }
            },
            0.5f);
        runner.QueueSequence(
            [manager, cameraReset] {
                if (!manager) return;
                if (Tako* selected = manager->SelectedTako()) selected->PlayAnimation("exitButtonLevel");
                EndButton* button = LevelEndButton(*manager.Get());
                PlayParticle(button, 1);
                if (button != nullptr) {
                    if (SoundEventDirect* sound = button->GetComponent<SoundEventDirect>()) {
                        sound->PlaySound(SoundEventDirect::EventType::Sound1);
                    }
                }
                // With the default values the size went to 20 in the second step and returns to 30
                // here. The door branch has no such step and stays at the zoomed size.
                if (CameraZoom* zoom = MainCameraZoom(*manager.Get())) zoom->ZoomToSize = cameraReset;
            },
            1.0f);
    }
    runner.QueueSequence(NextLevelStep(manager), true);
}

}  // namespace tako
