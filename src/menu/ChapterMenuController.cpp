/*
 * Builds the chapter page from MenuData and moves it on to a newly reached chapter. Entering the
 * page or opening a chapter runs Initialise, whose steps all read the chosen chapter from
 * ChapterState. The tabs are set up before the folder, title and level buttons because that step
 * may lower ChapterState. When MenuData reports the chosen chapter as just completed, a delayed
 * routine records the current chapter as reached and builds the page again. UnlockChapter does the
 * same without the wait.
 */
#include "menu/ChapterMenuController.h"

#include <string>

#include "menu/MenuChapterButton.h"
#include "menu/MenuData.h"
#include "menu/MenuLevelButton.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/LevelManager.h"
#include "text/LocalisationManager.h"
#include "text/LocalisedText.h"

namespace tako {

namespace {

SceneObject* Below(const Component& owner, const char* path) {
    Transform* found = owner.GetTransform().Find(path);
    return found != nullptr ? &found->Owner() : nullptr;
}

template <class T>
T* ComponentBelow(const Component& owner, const char* path) {
    SceneObject* object = Below(owner, path);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// Replaces every "[ch_no]" in the text by the number.
std::string WithChapterNumber(std::string text, int number) {
    const std::string placeholder = ChapterMenuController::PLACEHOLDER_CHAPTER_NUMBER;
    const std::string value = std::to_string(number);
    // The search goes on after the inserted number, so the loop ends whatever the number holds.
    // "Chapter [ch_no]" with 3 is found at 8, becomes "Chapter 3", and the search resumes at 9.
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

}  // namespace

void ChapterMenuController::Fields(FieldList<ChapterMenuController>& f) {
    f.Add("_levelButtons", &ChapterMenuController::_levelButtons);
    f.Add("_chapterButtons", &ChapterMenuController::_chapterButtons);
}

void ChapterMenuController::Created() {
    FindMenuParts();
    _title = ComponentBelow<Text>(*this, "Heading/Title");
    _localisedTitle = ComponentBelow<LocalisedText>(*this, "Heading/Title");
    _background = ComponentBelow<Image>(*this, "Background");
    _completeIcon = ComponentBelow<Animator>(*this, "Heading/CompleteIcon");
    _content = Below(*this, "Background/Folder/Content");
    _paper = Below(*this, "Background/Folder/paper");
    _bgPaper = Below(*this, "Background/Folder/bg_paper");
    // Buttons wired through the fields are kept. The position in the list is the level index, as
    // it is the chapter index for the tabs below, so the order of the children matters when the
    // list is gathered here.
    if (_levelButtons.empty()) {
        for (MenuLevelButton* button : GetComponentsInChildren<MenuLevelButton>(true)) _levelButtons.emplace_back(button);
    }
    if (_chapterButtons.empty()) {
        for (MenuChapterButton* button : GetComponentsInChildren<MenuChapterButton>(true)) {
            _chapterButtons.emplace_back(button);
        }
    }
}

void ChapterMenuController::Enter() {
    Initialise();
    SubMenuController::Enter();
}

void ChapterMenuController::Initialise() {
    // The steps below use Data() without testing it, so they must run only behind this check.
    if (Data() == nullptr) return;
    InitialiseAchievements();
    InitialiseChapterButtons();
    ArrangeFolder();
    InitialiseTitle();
    InitialiseLevelButtons();
    MenuData& data = *Data();
    // The empty handle test keeps a single unlock waiting: building the page again during the
    // delay does not start a second routine.
    if (data.IsChapterCompletedTrigger(data.ChapterState()) && _unlockRoutine.IsEmpty()) {
        _unlockRoutine = StartRoutine(UnlockAfter(UnlockDelay));
    }
}

void ChapterMenuController::InitialiseAchievements() {
    if (!UpdateText) return;
    MenuData& data = *Data();
    for (int chapter = 0; chapter < data.ChapterCount(); ++chapter) {
        // The bound is inclusive, so a FinalLevelIndex of 5 covers levels 0 to 5, and a chapter
        // with fewer levels ends at its first missing one. Targets are stored under
        // NextBuildIndex, the same key the level buttons use for their star.
        for (int level = 0; level <= data.FinalLevelIndex && data.HasLevel(chapter, level); ++level) {
            MenuData::SetSceneAchievement(data.NextBuildIndex(chapter, level), data.GetLevel(chapter, level).AchievementLevel);
        }
    }
    // The flag is static, so every chapter page in this run shares it and later builds skip the
    // writing and the save.
    UpdateText = false;
    MenuData::SetSceneAchievement(0, 1);
    LevelManager::SaveLocalPlayerDataToLocalCloud();
}

void ChapterMenuController::InitialiseChapterButtons() {
    MenuData& data = *Data();
    // The page may not stand on a chapter that has not been shown as reached: with ChapterState 3
    // and CompletedChapter 2 it falls back to 2.
    if (data.CompletedChapter() < data.ChapterState()) data.SetChapterState(data.CompletedChapter());
    const int count = std::min(static_cast<int>(_chapterButtons.size()), data.ChapterCount());
    for (int chapter = 0; chapter < count; ++chapter) {
        MenuChapterButton* button = _chapterButtons[static_cast<std::size_t>(chapter)].Get();
        if (button == nullptr) continue;
        // The order of the cases matters. With CompletedChapter 1, an unlocked but uncompleted
        // chapter 2 gets no trigger yet, while an unlocked chapter 1 is shown as active.
        if (data.IsChapterCompleted(chapter)) {
            button->Trigger("Active");
        } else if (data.IsChapterUnlocked(chapter) && data.CompletedChapter() < chapter) {
            // Shown once the chapter page goes on to it (the unlock routine).
            data.UnlockChapter(chapter);
        } else if (data.IsChapterUnlocked(chapter)) {
            button->Trigger("Active");
        } else {
            button->Trigger("Inactive");
        }
    }
    // The chosen chapter's tab takes no clicks, as its page is already open. This pass covers all
    // tabs, including those beyond the number of chapters.
    const int chosen = data.ChapterState();
    for (int chapter = 0; chapter < static_cast<int>(_chapterButtons.size()); ++chapter) {
        if (MenuChapterButton* button = _chapterButtons[static_cast<std::size_t>(chapter)].Get()) {
            button->SetClickable(chapter != chosen);
        }
    }
}

void ChapterMenuController::ArrangeFolder() {
    // Content goes last first, then the chosen tab, paper and background paper take 7, 6 and 5.
    // Moving one sibling shifts others, so the order of these calls is part of the result.
    if (SceneObject* content = _content.Get()) content->GetTransform().SetAsLastSibling();
    const int chosen = Data()->ChapterState();
    if (chosen >= 0 && chosen < static_cast<int>(_chapterButtons.size())) {
        if (MenuChapterButton* button = _chapterButtons[static_cast<std::size_t>(chosen)].Get()) {
            button->GetTransform().SetSiblingIndex(7);
        }
    }
    if (SceneObject* paper = _paper.Get()) paper->GetTransform().SetSiblingIndex(6);
    if (SceneObject* bgPaper = _bgPaper.Get()) bgPaper->GetTransform().SetSiblingIndex(5);
}

void ChapterMenuController::InitialiseTitle() {
    MenuData& data = *Data();
    const int chapter = data.ChapterState();
    if (Text* title = _title.Get()) {
        // The title's text keeps its placeholder: it is fetched here, before the page shows, and never shown
        // as it stands. Without a text table the authored text serves.
        if (_titleTemplate.empty()) _titleTemplate = title->GetText();
        // Each build starts from the kept template, because after the first one the title holds a
        // number and has no placeholder left to replace.
        std::string text = _titleTemplate;
        if (LocalisedText* localised = _localisedTitle.Get()) {
            localised->UpdateTextOnAwake();
            localised->UpdateFont();
            // An empty or missing translation leaves the template in use.
            if (!localised->Value().empty() && localised->Value() != LocalisationManager::MISSING_TEXT) {
                text = localised->Value();
            }
        }
        // Chapters are stored from 0 and shown from 1.
        title->SetText(WithChapterNumber(text, chapter + 1));
    }
    if (Image* background = _background.Get()) background->SetSprite(data.GetChapterBackground(chapter));
    if (Animator* icon = _completeIcon.Get()) icon->SetTrigger(data.IsChapterCompleted(chapter) ? "Active" : "Inactive");
}

void ChapterMenuController::InitialiseLevelButtons() {
    MenuData& data = *Data();
    const int chapter = data.ChapterState();
    for (int level = 0; level < static_cast<int>(_levelButtons.size()); ++level) {
        MenuLevelButton* button = _levelButtons[static_cast<std::size_t>(level)].Get();
        // A button without a level in this chapter is left as it was.
        if (button == nullptr || !data.HasLevel(chapter, level)) continue;
        const MenuData::LevelData& entry = data.GetLevel(chapter, level);
        button->ReplaceText(std::to_string(chapter + 1) + "-" + std::to_string(level + 1));
        button->SetOrderIndex(level);
        // Tested before completion and unlocking, so a level that is not made stays disabled
        // whatever the progress says.
        const bool made = data.IsLevelMade(chapter, level);
        button->ShowComingSoon(!made);
        if (!made) {
            button->DisableButton();
            button->ReplaceIcon(entry.IconLocked.Get());
        } else if (data.IsLevelCompleted(chapter, level)) {
            button->ReplaceIcon(entry.IconUnlocked.Get());
            button->EnableButton(true);
        } else if (data.IsLevelUnlocked(chapter, level)) {
            button->ReplaceIcon(entry.IconUnlocked.Get());
            // The unlock is shown once. With CompletedLevel 7 and build index 8 the button unlocks
            // and 8 is stored; on the next build 8 is not below 8, so the button is simply
            // enabled.
            if (data.CompletedLevel() < entry.BuildIndex) {
                button->UnlockButton();
                data.SetCompletedLevel(entry.BuildIndex);
            } else {
                button->EnableButton(false);
            }
        } else {
            button->DisableButton();
            button->ReplaceIcon(entry.IconLocked.Get());
        }
        const int key = data.NextBuildIndex(chapter, level);
        // Fewer steps are better: with a target of 20, a best of 18 or 20 has the star and 25 does
        // not.
        button->SetStar(MenuData::GetSceneAchievement(key) >= MenuData::GetPlayerSceneAchievement(key));
    }
}

Routine ChapterMenuController::UnlockAfter(float delay) {
    MenuData& data = *Data();
    // Recorded before the page opens the chapter, since InitialiseChapterButtons would otherwise
    // lower ChapterState again.
    data.SetCompletedChapter(data.CurrentChapter());
    co_await WaitSeconds{delay};
    // Cleared before the page is built again, because Initialise starts a new unlock only while
    // this handle is empty.
    _unlockRoutine = {};
    OpenChapter(Data()->CurrentChapter());
}

void ChapterMenuController::OpenChapter(int index) {
    if (Data() == nullptr) return;
    Data()->SetChapterState(index);
    Initialise();
}

void ChapterMenuController::UnlockChapter() {
    if (Data() == nullptr) return;
    // A waiting unlock is stopped so that it does not open the chapter a second time after the
    // delay.
    StopRoutine(_unlockRoutine);
    _unlockRoutine = {};
    Data()->SetCompletedChapter(Data()->CurrentChapter());
    OpenChapter(Data()->CurrentChapter());
}

}  // namespace tako
