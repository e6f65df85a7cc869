/*
 * Works out a level's step limit from the saved progress and stops play once it is exceeded.
 * Created finds and hides the panel, then computes limitNum from the stored target and chapter
 * state. Update compares it with the nodes walked, and at the first excess opens the panel and
 * switches the player input off; _reached keeps that from happening twice.
 */
#include "stamina/Morethancontrol.h"

#include <optional>
#include <string>

#include "level/GameLevelManager.h"
#include "menu/MenuData.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "player/PlayerInput.h"
#include "player/Tako.h"
#include "save/PersistentDataManager.h"
#include "stamina/MorethanLimit.h"
#include "startup/LevelManager.h"

namespace tako {

using Ostrel::SceneManagement::PersistentDataManager;
using Ostrel::SceneManagement::SavedData;

namespace {

// Gives no value when the store, the record or the key is absent, so a caller can tell missing
// progress from a stored 0.
std::optional<int> SavedInt(const char* recordId, const std::string& key) {
    // Only an existing store holds the player's progress; a new one would not.
    if (FindFirstOfType<PersistentDataManager>(true) == nullptr) return std::nullopt;
    const auto& records = PersistentDataManager::Instance().Data();
    const auto found = records.find(recordId);
    if (found == records.end() || found->second == nullptr) return std::nullopt;
    const SavedData& record = *found->second;
    if (!record.IntegerDictionary.ContainsKey(key)) return std::nullopt;
    return record.IntegerDictionary.Get(key);
}

}  // namespace

void Morethancontrol::Fields(FieldList<Morethancontrol>& f) { f.Add("limitNum", &Morethancontrol::limitNum); }

void Morethancontrol::Created() {
    if (SceneObject* manager = SceneObject::Find("GameLevelManager")) {
        _levelManager = manager->GetComponent<GameLevelManager>();
    }
    MoreThanlimit = SceneObject::Find(PanelName);
    if (MoreThanlimit.Get() == nullptr) {
        // Already hidden: the panel is the one limit panel of the scene.
        if (MorethanLimit* panel = FindFirstOfType<MorethanLimit>(true)) MoreThanlimit = &panel->Owner();
    }
    if (SceneObject* panel = MoreThanlimit.Get()) panel->SetActive(false);

    // Without the saved progress (a level started on its own) there is no target.
    const std::optional<int> boundary = SavedInt(LevelManager::PersistentGameDataId, "ChapterBoundary");
    const std::int32_t target = boundary ? MenuData::GetSceneAchievement(*boundary) : MenuData::NoTarget;
    const std::int32_t limit =
        MenuData::StepLimit(SavedInt(LevelManager::PersistentGameDataId, "ChapterState").value_or(0), target);
    // NoBest means there is no limit here and becomes -1, which HasLimit reads as none.
    limitNum = limit == MenuData::NoBest ? -1 : limit;
}

void Morethancontrol::Update() {
    // Reaching the limit exactly is still allowed: with limitNum 20, play goes on at 20 nodes and
    // stops at 21.
    if (!HasLimit() || _reached || limitNum >= Tako::NodesWalked()) return;
    SceneObject* panel = MoreThanlimit.Get();
    // With the panel missing or already open, _reached stays false, so the next Update checks
    // again and the input stays on.
    if (panel == nullptr || panel->ActiveSelf()) return;
    _reached = true;
    if (auto* retry = panel->GetComponent<RetryPanel>()) {
        retry->Show();
    } else {
        panel->SetActive(true);
    }
    Log::Info("打开限制步数" + std::to_string(Tako::NodesWalked()));
    if (GameLevelManager* level = _levelManager.Get()) {
        if (PlayerInput* input = level->PlayerInput()) input->SetEnabled(false);
    }
}

}  // namespace tako
