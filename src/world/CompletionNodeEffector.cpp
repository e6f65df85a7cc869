/*
 * Carries out a level completion in a fixed order: the derived effector's immediate start, the
 * shared opening on the level manager, then the derived steps, queued on the character manager's
 * runner. The static helpers look up the scene objects those steps drive and give null, or do
 * nothing, when a link in the lookup is absent.
 */
#include "world/CompletionNodeEffector.h"

#include "audio/SoundEvent_PlaySliderBGM.h"
#include "camera/CameraZoom.h"
#include "level/ActionSequenceRunner.h"
#include "level/GameLevelManager.h"
#include "level/LevelComplete.h"
#include "platform/core/SceneObject.h"
#include "player/MechanicManager.h"
#include "player/PlayerInput.h"
#include "puzzle/EndButton.h"

namespace tako {

bool CompletionNodeEffector::Execute(MechanicManager& entity) {
    if (IsException(entity)) {
        return false;
    }
    Begin(entity);
    if (GameLevelManager* level = entity.LevelManager()) {
        level->UnlockNextLevel();
        if (PlayerInput* input = level->PlayerInput()) {
            input->SetCanTap(false);
            input->SetCanSwipe(false);
            input->SetLockSwipe(true);
        }
    }
    // Steps must be queued before StartSequence. Without a runner nothing is queued, yet the input
    // stays closed and the result is still true.
    if (ActionSequenceRunner* runner = entity.GetComponent<ActionSequenceRunner>()) {
        QueueSteps(*runner, Ref<MechanicManager>(&entity));
        runner->StartSequence();
    }
    return true;
}

CameraZoom* CompletionNodeEffector::MainCameraZoom(MechanicManager& entity) {
    GameLevelManager* level = entity.LevelManager();
    Camera* camera = level != nullptr ? level->MainCamera() : nullptr;
    return camera != nullptr ? camera->GetComponent<CameraZoom>() : nullptr;
}

EndButton* CompletionNodeEffector::LevelEndButton(MechanicManager& entity) {
    GameLevelManager* level = entity.LevelManager();
    Component* button = level != nullptr ? level->EndButton() : nullptr;
    // The level hands the button out as a plain Component, so a component of another type becomes
    // null here.
    return dynamic_cast<EndButton*>(button);
}

LevelComplete* CompletionNodeEffector::LevelCompleteScreen() {
    SceneObject* screen = SceneObject::Find("UIManager/LevelComplete");
    return screen != nullptr ? screen->GetComponent<LevelComplete>() : nullptr;
}

void CompletionNodeEffector::FadeOutMusic(float duration, float percentage) {
    SceneObject* music = SceneObject::Find("SliderBGM");
    if (SoundEvent_PlaySliderBGM* bgm = music != nullptr ? music->GetComponent<SoundEvent_PlaySliderBGM>() : nullptr) {
        bgm->FadeOutBgmSounds(duration, percentage);
    }
}

std::function<void()> CompletionNodeEffector::NextLevelStep(Ref<MechanicManager> manager) {
    // The Ref is captured by value because the step outlives this call, and it is tested again
    // when the step runs.
    return [manager] {
        if (!manager) return;
        if (GameLevelManager* level = manager->LevelManager()) level->NextLevel();
    };
}

}  // namespace tako
