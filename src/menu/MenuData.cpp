/*
 * Answers the menu's questions about levels by comparing one saved number, CurrentLevel, with the
 * build indices in the chapter table. A chapter and level pair is first looked up to its build
 * index, which the unlock, complete and achievement rules then hold against the progress. Progress
 * passes through Read and Write, which fetch the PersistentGameData record on each access; step
 * targets and bests sit in PlayerData, and the dash check finds them under the number from
 * NextBuildIndex. The table has to be filled before the rules are asked.
 */
#include "menu/MenuData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Scenes.h"
#include "platform/io/Log.h"
#include "platform/services/CloudServices.h"
#include "save/GameRecords.h"
#include "startup/InitializeGame.h"
#include "startup/LevelManager.h"

namespace tako {

using Ostrel::SceneManagement::SavedData;

namespace {

// One shared static entry, so the reference handed out for a bad index stays valid after the call.
// Its build index 0 is at or below any non-negative progress, so a comparison means something only
// for a level that HasLevel confirms.
const MenuData::LevelData& EmptyLevel() {
    static const MenuData::LevelData empty;
    return empty;
}

// The build index of the first level, where a new game starts.
constexpr std::int32_t FirstLevelIndex = 1;

// For build index 12 the target's key is "12" and the best's "12Player", so both fit in one
// dictionary.
std::string PlayerKey(int buildIndex) { return std::to_string(buildIndex) + MenuData::PlayerSuffix; }

}  // namespace

void MenuData::LevelData::Fields(FieldList<LevelData>& f) {
    f.Add("BuildIndex", &LevelData::BuildIndex);
    f.Add("AchievementLevel", &LevelData::AchievementLevel);
    f.Add("IconLocked", &LevelData::IconLocked);
    f.Add("IconUnlocked", &LevelData::IconUnlocked);
    f.Add("Background", &LevelData::Background);
}

void MenuData::ChapterData::Fields(FieldList<ChapterData>& f) {
    f.Add("ChapterBackground", &ChapterData::ChapterBackground);
    f.Add("OpeningCutscene", &ChapterData::OpeningCutscene);
    f.Add("ClosingCutscene", &ChapterData::ClosingCutscene);
    f.Add("LevelArray", &ChapterData::LevelArray);
}

void MenuData::Fields(FieldList<MenuData>& f) {
    f.Add("_chapterArray", &MenuData::_chapterArray);
    f.Add("FinalChapterIndex", &MenuData::FinalChapterIndex);
    f.Add("FinalLevelIndex", &MenuData::FinalLevelIndex);
    f.Add("IsDisplayEndOfPublicBuild", &MenuData::IsDisplayEndOfPublicBuild);
}

// With the default 5 and 5 this expects 6 chapters of 6 levels each. A table that differs is only
// reported and stays in use, so the lookups still check their indices.
void MenuData::Created() {
    bool whole = ChapterCount() == FinalChapterIndex + 1;
    for (const ChapterData& chapter : _chapterArray) {
        whole = whole && static_cast<int>(chapter.LevelArray.size()) == FinalLevelIndex + 1;
    }
    if (!whole) {
        Log::Error("MenuData on \"" + Name() + "\" needs " + std::to_string(FinalChapterIndex + 1) +
                   " chapters of " + std::to_string(FinalLevelIndex + 1) + " levels");
    }
}

bool MenuData::HasLevel(int chapter, int level) const {
    return chapter >= 0 && chapter < ChapterCount() && level >= 0 &&
           level < static_cast<int>(_chapterArray[static_cast<std::size_t>(chapter)].LevelArray.size());
}

const MenuData::LevelData& MenuData::GetLevel(int chapter, int level) const {
    if (!HasLevel(chapter, level)) {
        Log::Error("The menu has no level " + std::to_string(chapter + 1) + "-" + std::to_string(level + 1));
        return EmptyLevel();
    }
    return _chapterArray[static_cast<std::size_t>(chapter)].LevelArray[static_cast<std::size_t>(level)];
}

const MenuData::LevelData& MenuData::GetOpeningCutscene(int chapter) const {
    if (chapter < 0 || chapter >= ChapterCount()) {
        Log::Error("The menu has no chapter " + std::to_string(chapter + 1));
        return EmptyLevel();
    }
    return _chapterArray[static_cast<std::size_t>(chapter)].OpeningCutscene;
}

const MenuData::LevelData& MenuData::GetClosingCutscene(int chapter) const {
    if (chapter < 0 || chapter >= ChapterCount()) {
        Log::Error("The menu has no chapter " + std::to_string(chapter + 1));
        return EmptyLevel();
    }
    return _chapterArray[static_cast<std::size_t>(chapter)].ClosingCutscene;
}

Sprite* MenuData::GetChapterBackground(int chapter) const {
    if (chapter < 0 || chapter >= ChapterCount()) return nullptr;
    return _chapterArray[static_cast<std::size_t>(chapter)].ChapterBackground.Get();
}

// With a closing cutscene at 8, the last level of an ordinary chapter gives 9 and that of the
// final chapter 10. Changing this rule would cut existing targets and bests off from their keys.
int MenuData::NextBuildIndex(int chapter, int level) const {
    if (level < FinalLevelIndex) return GetLevel(chapter, level + 1).BuildIndex;
    return GetClosingCutscene(chapter).BuildIndex + (chapter == FinalChapterIndex ? 2 : 1);
}

bool MenuData::IsLevelMade(int chapter, int level) const {
    return HasLevel(chapter, level) && IsSceneMade(GetLevel(chapter, level).BuildIndex);
}

// Index 0 is refused, which also rules out the empty entry, and the range is checked before the
// index is turned into a scene name.
bool MenuData::IsSceneMade(int buildIndex) {
    return buildIndex > 0 && buildIndex < Scenes::BuildCount() &&
           !Scenes::IsPlaceholder(LevelManager::SceneNameFromIndex(buildIndex));
}

bool MenuData::IsLevelUnlocked(int chapter, int level) {
    const int buildIndex = GetLevel(chapter, level).BuildIndex;
    return CurrentLevel() >= buildIndex || IsAtOpeningCutscene(chapter, level);
}

// Covers progress one or two short of the chapter's first level: if that level has index 9,
// progress 7 or 8 counts, while 9 already passes the ordinary test in IsLevelUnlocked.
bool MenuData::IsAtOpeningCutscene(int chapter, int level) {
    if (level != 0) return false;
    const int buildIndex = GetLevel(chapter, level).BuildIndex;
    const int current = CurrentLevel();
    return buildIndex == current + 1 || buildIndex == current + 2;
}

// The last level is complete once progress reaches the closing cutscene itself, not the number
// NextBuildIndex gives: with the cutscene at 8, progress 8 is enough, though the level's steps are
// keyed under 9 or, in the final chapter, 10.
bool MenuData::IsLevelCompleted(int chapter, int level) {
    const int next = level < FinalLevelIndex ? GetLevel(chapter, level + 1).BuildIndex
                                             : GetClosingCutscene(chapter).BuildIndex;
    return CurrentLevel() >= next;
}

// The second test looks at overall progress, not at this level: while CompletedLevel lags behind
// CurrentLevel, the trigger holds for every completed level.
bool MenuData::IsLevelCompletedTrigger(int chapter, int level) {
    return IsLevelCompleted(chapter, level) && CompletedLevel() < CurrentLevel();
}

bool MenuData::IsChapterUnlocked(int chapter) {
    const int gate = chapter == 0 ? GetOpeningCutscene(0).BuildIndex : GetClosingCutscene(chapter - 1).BuildIndex;
    return CurrentLevel() >= gate;
}

bool MenuData::IsChapterCompleted(int chapter) { return CurrentLevel() >= GetClosingCutscene(chapter).BuildIndex; }

bool MenuData::IsChapterCompletedTrigger(int chapter) {
    return IsChapterCompleted(chapter) && CompletedChapter() < CurrentChapter();
}

void MenuData::UnlockChapter(int chapter) {
    chapter = std::clamp(chapter, 0, FinalChapterIndex);
    if (CurrentChapter() < chapter) SetCurrentChapter(chapter);
}

// Each call moves on by one, so unlike UnlockChapter a repeat has a further effect: from 2, two
// calls give 4.
void MenuData::UnlockNextChapter() { SetCurrentChapter(std::min(CurrentChapter() + 1, FinalChapterIndex)); }

std::int32_t MenuData::GetSceneAchievement(int buildIndex) {
    const auto player = GameRecords::PlayerData();
    const std::string key = std::to_string(buildIndex);
    if (player == nullptr || !player->IntegerDictionary.ContainsKey(key)) return NoTarget;
    return player->IntegerDictionary.Get(key);
}

// Without a player record the value is dropped silently; unlike the progress values, no record is
// created here.
void MenuData::SetSceneAchievement(int buildIndex, std::int32_t value) {
    if (const auto player = GameRecords::PlayerData()) player->IntegerDictionary.Set(std::to_string(buildIndex), value);
}

std::int32_t MenuData::GetPlayerSceneAchievement(int buildIndex) {
    const auto player = GameRecords::PlayerData();
    const std::string key = PlayerKey(buildIndex);
    if (player == nullptr || !player->IntegerDictionary.ContainsKey(key)) return NoBest;
    return player->IntegerDictionary.Get(key);
}

void MenuData::SetPlayerSceneAchievement(int buildIndex, std::int32_t value) {
    if (const auto player = GameRecords::PlayerData()) player->IntegerDictionary.Set(PlayerKey(buildIndex), value);
}

// A target of 15 allows 30 steps in chapter 2, and 22 in chapter 3, where 22.5 is rounded down.
std::int32_t MenuData::StepLimit(int chapter, std::int32_t target) {
    if (target <= 0) return NoBest;
    if (chapter <= 2) return target * 2;
    return static_cast<std::int32_t>(std::floor(static_cast<double>(target) * 1.5));
}

void MenuData::CheckLevelAchievements() {
    ICloudService& cloud = CloudServices::Instance();
    const auto unlock = [&cloud](const std::string& id) {
        if (!cloud.IsUnlocked(id)) cloud.Unlock(id);
    };
    if (HasLevel(0, 0) && IsLevelCompleted(0, 0)) unlock("level1");
    for (int chapter = 0; chapter < ChapterCount(); ++chapter) {
        // A chapter counts as finished through its last level. HasLevel goes first, because the
        // empty entry's index 0 could pass for a completed level.
        if (!HasLevel(chapter, FinalLevelIndex) || !IsLevelCompleted(chapter, FinalLevelIndex)) continue;
        unlock("chapter" + std::to_string(chapter + 1));
        if (chapter == FinalChapterIndex) unlock("chapterAll");
    }
}

void MenuData::CheckDashAchievement() {
    ICloudService& cloud = CloudServices::Instance();
    if (cloud.IsUnlocked("dashTest") || !HasLevel(FinalChapterIndex, FinalLevelIndex)) return;
    if (CurrentLevel() < GetLevel(FinalChapterIndex, FinalLevelIndex).BuildIndex) return;
    for (int chapter = 0; chapter < ChapterCount(); ++chapter) {
        for (int level = 0; level <= FinalLevelIndex && HasLevel(chapter, level); ++level) {
            const int key = NextBuildIndex(chapter, level);
            // A missing target reads as -1 and a missing best as the largest int, so a level
            // lacking either ends the check here. Equal counts pass: 20 steps against a target of
            // 20.
            if (GetSceneAchievement(key) < GetPlayerSceneAchievement(key)) return;
        }
    }
    cloud.Unlock("dashTest");
}

void MenuData::KeepChoiceInTable() {
    const int chapter = ChapterState();
    // The count is tested as well, for a table shorter than FinalChapterIndex + 1. The corrected
    // choice is written back to the record, so later reads find it in range.
    if (chapter < 0 || chapter > FinalChapterIndex || chapter >= ChapterCount()) {
        Log::Warning("The saved chapter choice " + std::to_string(chapter) + " is not a chapter; showing chapter 1");
        SetChapterState(0);
    }
    const int level = LevelState();
    if (level < 0 || level > FinalLevelIndex) {
        Log::Warning("The saved level choice " + std::to_string(level) + " is not a level; showing level 1");
        SetLevelState(0);
    }
}

namespace {

// "PersistentGameData" with `key`: a missing record is created (reported) and a missing key added, each with its
// first value.
std::shared_ptr<SavedData> ProgressWith(const char* key) {
    std::shared_ptr<SavedData> progress = GameRecords::PersistentGameData();
    if (progress != nullptr && progress->IntegerDictionary.ContainsKey(key)) return progress;
    if (progress == nullptr) Log::Warning(LevelManager::MissingPersistentGameDataWarning);
    return GameRecords::CompleteLocalPersistentData(InitializeGame::GetSystemLangugage(), FirstLevelIndex);
}

}  // namespace

// Even a read can change the record, since ProgressWith fills in a missing key before Get asks for
// it.
std::int32_t MenuData::Read(const char* key) { return ProgressWith(key)->IntegerDictionary.Get(key); }

void MenuData::Write(const char* key, std::int32_t value) { ProgressWith(key)->IntegerDictionary.Set(key, value); }

}  // namespace tako
