/*
 * Runs the level-complete screen: Created() hides it and collects its parts, Initialize() connects
 * the Next button, and Enable() makes it catch input and starts its animation. The other public
 * steps each play one animator state on the door, a light or the button; their timing is left to
 * the caller. The saved stage selects which light is unlocked. Initialize() has to follow
 * Created(), which finds the button's object. Missing parts are skipped without a message.
 */
#include "level/LevelComplete.h"

#include <cstddef>

#include "camera/LightBeam.h"
#include "level/AnimatorExtension.h"
#include "level/GameLevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "player/MechanicManager.h"
#include "save/PersistentDataManager.h"
#include "startup/LevelManager.h"

namespace tako {

using Ostrel::SceneManagement::PersistentDataManager;

namespace {

Animator* AnimatorOf(const SceneObject* object) {
    return object != nullptr ? object->GetComponent<Animator>() : nullptr;
}

// Accepts null, so callers can pass the result of a lookup straight in.
void Play(Animator* animator, const char* state) {
    if (animator != nullptr) {
        animator->Play(state);
    }
}

}  // namespace

// Created() replaces _animator and _doorLightBeams outright, but _next and _doorSet only when the
// child of that name exists.
void LevelComplete::Fields(FieldList<LevelComplete>& f) {
    f.Add("_next", &LevelComplete::_next);
    f.Add("_doorSet", &LevelComplete::_doorSet);
    f.Add("_animator", &LevelComplete::_animator);
    f.Add("_doorLightBeams", &LevelComplete::_doorLightBeams);
    f.Add("stage", &LevelComplete::stage);
}

void LevelComplete::Created() {
    if (CanvasGroup* group = GetComponent<CanvasGroup>()) {
        // Invisible and letting clicks through to what lies behind, until the screen is enabled.
        group->SetAlpha(0.0f);
        group->SetBlocksRaycasts(false);
    }
    if (Transform* next = GetTransform().Find("Next")) {
        _next = &next->Owner();
    }
    if (Transform* doorSet = GetTransform().Find("DoorSet")) {
        _doorSet = &doorSet->Owner();
    }
    _animator = GetComponent<Animator>();

    _doorLights.clear();
    _doorLightBeams.clear();
    if (Transform* lights = GetTransform().Find("DoorSet/Lights")) {
        const SceneObject& holder = lights->Owner();
        if (const TypeInfo* toggle = TypeRegistry::Find("ToggleButton")) {
            // Inactive objects are included, since a light left out would shift the index of those
            // after it, and stage is used as that index.
            holder.VisitSubtree(true, [this, toggle](const SceneObject& object) {
                for (int i = 0; i < object.ComponentCount(); ++i) {
                    Component& c = object.ComponentAt(i);
                    if (c.IsAlive() && c.GetTypeInfo().IsA(*toggle)) {
                        _doorLights.emplace_back(&c);
                    }
                }
                return true;
            });
        }
        for (LightBeam* beam : holder.GetComponentsInChildren<LightBeam>(true)) {
            _doorLightBeams.emplace_back(beam);
        }
    }

    // Only an existing store holds the player's progress; a new one would not.
    if (FindFirstOfType<PersistentDataManager>(true) != nullptr) {
        const auto& records = PersistentDataManager::Instance().Data();
        const auto found = records.find(LevelManager::PersistentGameDataId);
        // Without a record or the key, stage keeps the value it already had.
        if (found != records.end() && found->second != nullptr &&
            found->second->IntegerDictionary.ContainsKey("LevelState")) {
            stage = found->second->IntegerDictionary.Get("LevelState");
        }
    }
}

// Alpha is not set here; only the blocking of raycasts is turned on directly.
void LevelComplete::Enable() {
    if (CanvasGroup* group = GetComponent<CanvasGroup>()) {
        group->SetBlocksRaycasts(true);
    }
    Play(_animator.Get(), "OnLevelCompleteScreenFader001");
}

void LevelComplete::PlayOnDoorSet(const char* state) const { Play(AnimatorOf(_doorSet.Get()), state); }

void LevelComplete::ShowDoor() { PlayOnDoorSet("OnLevelCompleteShowDoor001"); }

void LevelComplete::SetLightBeam() {
    // With three beams, stages 0 to 2 unlock one; -1 or 3 does nothing.
    if (stage >= 0 && static_cast<std::size_t>(stage) < _doorLightBeams.size()) {
        if (LightBeam* beam = _doorLightBeams[static_cast<std::size_t>(stage)].Get()) {
            Play(beam->GetComponent<Animator>(), "Unlock");
        }
    }
}

void LevelComplete::SetLightLevelEnd() {
    // Uses the same stage on a separate list, which may differ in length from the beams and so has
    // its own bound check.
    if (stage >= 0 && static_cast<std::size_t>(stage) < _doorLights.size()) {
        if (Component* light = _doorLights[static_cast<std::size_t>(stage)].Get()) {
            Play(light->GetComponent<Animator>(), "Unlock");
        }
    }
}

void LevelComplete::HideDoor() { PlayOnDoorSet("OnLevelCompleteHideDoor001"); }
void LevelComplete::ActivateDoor() { PlayOnDoorSet("OnLevelCompleteShowLightDoor001"); }
void LevelComplete::OpenDoor() { PlayOnDoorSet("OnLevelCompleteOpenDoor001"); }

void LevelComplete::ShowLevelEnd() {
    SceneObject* next = _next.Get();
    if (next == nullptr) {
        return;
    }
    if (Button* button = next->GetComponent<Button>()) {
        // Made clickable in the same step that starts its animation, without waiting for the
        // animation to end.
        button->SetInteractable(true);
    }
    Play(next->GetComponent<Animator>(), "OnLevelCompleteNext001");
}

void LevelComplete::Initialize(GameLevelManager& levelManager) {
    _levelManager = levelManager;
    SceneObject* next = _next.Get();
    Button* button = next != nullptr ? next->GetComponent<Button>() : nullptr;
    // A second call still replaces the level manager but adds no second listener, which would make
    // one click advance twice. If no button was found, the flag stays false and a later call can
    // still bind it.
    if (button != nullptr && !_nextBound) {
        button->OnClick().AddListener(this, &LevelComplete::OnNextClicked);
        _nextBound = true;
    }
}

void LevelComplete::OnNextClicked() {
    GameLevelManager* level = _levelManager.Get();
    if (level == nullptr) {
        return;
    }
    // The exit animation is optional: with no mechanic manager or no selected character, the level
    // still advances.
    if (MechanicManager* mechanic = level->MechanicManager()) {
        if (SceneObject* selected = mechanic->CurrentSelected()) {
            for (Animator* animator : selected->GetComponentsInChildren<Animator>()) {
                AnimatorExtension::PlayAnimationTrigger(*animator, "exitButtonLevel");
            }
        }
    }
    // Follows directly on the triggers and does not wait for the animations they start.
    level->NextLevel();
}

}  // namespace tako
