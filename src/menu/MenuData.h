#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace tako {

// The main menu's chapter table (which build index is which level of which chapter, each level's step target
// and pictures), the unlock and complete rules over the saved progress, and the saved values the menus use.
// Chapters and levels count from 0. The progress properties read and write "PersistentGameData"; a missing
// record is created with its first values (and a missing key added), so a menu reached without the start scene
// still works.
class MenuData : public Component {
    TAKO_COMPONENT(MenuData, Component)

public:
    struct LevelData {
        std::int32_t BuildIndex = 0;
        // The step target of the level.
        std::int32_t AchievementLevel = 0;
        AssetRef<Sprite> IconLocked;
        AssetRef<Sprite> IconUnlocked;
        AssetRef<Sprite> Background;

        static void Fields(FieldList<LevelData>& f);
    };

    struct ChapterData {
        AssetRef<Sprite> ChapterBackground;
        LevelData OpeningCutscene;
        LevelData ClosingCutscene;
        std::vector<LevelData> LevelArray;

        static void Fields(FieldList<ChapterData>& f);
    };

    // The fewest steps of a level never finished.
    static constexpr std::int32_t NoBest = 2147483647;
    static constexpr std::int32_t NoTarget = -1;
    static constexpr const char* PlayerSuffix = "Player";

    std::int32_t FinalChapterIndex = 5;
    std::int32_t FinalLevelIndex = 5;
    bool IsDisplayEndOfPublicBuild = false;

    // Every chapter has FinalLevelIndex + 1 levels and there are FinalChapterIndex + 1 chapters; a table that
    // differs is reported once.
    void Created() override;

    int ChapterCount() const { return static_cast<int>(_chapterArray.size()); }
    bool HasLevel(int chapter, int level) const;
    // Out of the table: an empty entry (build index 0), with an error.
    const LevelData& GetLevel(int chapter, int level) const;
    const LevelData& GetOpeningCutscene(int chapter) const;
    const LevelData& GetClosingCutscene(int chapter) const;
    Sprite* GetChapterBackground(int chapter) const;
    const std::vector<ChapterData>& Chapters() const { return _chapterArray; }
    void SetChapters(std::vector<ChapterData> chapters) { _chapterArray = std::move(chapters); }

    // The build index of the scene that follows the level in play: the next level's, or after the last level
    // of a chapter the closing cutscene's + 1 (+ 2 in the last chapter). Its text keys the level's target and
    // best in "PlayerData".
    int NextBuildIndex(int chapter, int level) const;

    // The level's scene is in the build and not a stand-in for one still to be made.
    bool IsLevelMade(int chapter, int level) const;
    static bool IsSceneMade(int buildIndex);

    bool IsLevelUnlocked(int chapter, int level);
    // The level's build index is just past the reached one: the player stands at the chapter's opening
    // cutscene, which the level's play button starts first.
    bool IsAtOpeningCutscene(int chapter, int level);
    bool IsLevelCompleted(int chapter, int level);
    // Completed, and the completion not shown yet.
    bool IsLevelCompletedTrigger(int chapter, int level);
    bool IsChapterUnlocked(int chapter);
    bool IsChapterCompleted(int chapter);
    bool IsChapterCompletedTrigger(int chapter);
    // Raises "CurrentChapter" to `chapter`: each chapter is unlocked once, however often the page is built.
    void UnlockChapter(int chapter);
    // "CurrentChapter" + 1, at most the last chapter.
    void UnlockNextChapter();

    // "PlayerData" under the build index's text: the level's step target; NoTarget without one.
    static std::int32_t GetSceneAchievement(int buildIndex);
    static void SetSceneAchievement(int buildIndex, std::int32_t value);
    // Under the text + "Player": the player's fewest steps; NoBest without one.
    static std::int32_t GetPlayerSceneAchievement(int buildIndex);
    static void SetPlayerSceneAchievement(int buildIndex, std::int32_t value);

    // The steps a level allows: twice the target in chapters 0-2, the whole part of 1.5 times it after. No
    // target (not above 0: no level is walked in no steps), no limit: NoBest.
    static std::int32_t StepLimit(int chapter, std::int32_t target);

    // The cloud achievements of finished levels and chapters ("level1", "chapter1".."chapter6", "chapterAll"),
    // each unlocked once.
    void CheckLevelAchievements();
    // "dashTest": every level of the game finished at or under its target.
    void CheckDashAchievement();

    // The saved values of the menus.
    std::int32_t CompletedLevel() { return Read("CompletedLevel"); }
    void SetCompletedLevel(std::int32_t v) { Write("CompletedLevel", v); }
    std::int32_t CompletedChapter() { return Read("CompletedChapter"); }
    void SetCompletedChapter(std::int32_t v) { Write("CompletedChapter", v); }
    std::int32_t CurrentLevel() { return Read("CurrentLevel"); }
    void SetCurrentLevel(std::int32_t v) { Write("CurrentLevel", v); }
    std::int32_t CurrentChapter() { return Read("CurrentChapter"); }
    void SetCurrentChapter(std::int32_t v) { Write("CurrentChapter", v); }
    std::int32_t LevelState() { return Read("LevelState"); }
    void SetLevelState(std::int32_t v) { Write("LevelState", v); }
    std::int32_t ChapterState() { return Read("ChapterState"); }
    void SetChapterState(std::int32_t v) { Write("ChapterState", v); }
    std::int32_t MenuState() { return Read("MenuState"); }
    void SetMenuState(std::int32_t v) { Write("MenuState", v); }
    std::int32_t ChapterBoundary() { return Read("ChapterBoundary"); }
    void SetChapterBoundary(std::int32_t v) { Write("ChapterBoundary", v); }
    std::int32_t DashTest() { return Read("DashTest"); }
    void SetDashTest(std::int32_t v) { Write("DashTest", v); }

    // A saved chapter or level choice outside the table (a damaged or older save) goes back to one inside it,
    // with a warning.
    void KeepChoiceInTable();

    static void Fields(FieldList<MenuData>& f);

private:
    static std::int32_t Read(const char* key);
    static void Write(const char* key, std::int32_t value);

    std::vector<ChapterData> _chapterArray;
};

}  // namespace tako
