/*
 * Fills the level page for the chosen chapter and level, then plays what the last walk earned as a
 * queue of timed steps. Initialise writes the still parts at once and queues the rest in playing
 * order: lock, complete icon, new best, star, return to the chapter page, unlock. CheckNewBest
 * stores a better result before its steps are queued, so progress does not depend on the
 * animation. Queued steps hold Refs and test them when they run, as the objects may be gone by
 * then.
 */
#include "menu/LevelMenuController.h"

#include <algorithm>
#include <string>

#include "level/ActionSequenceRunner.h"
#include "menu/MenuController.h"
#include "menu/MenuData.h"
#include "menu/MenuLevelButton.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "save/PersistentDataManager.h"
#include "startup/LevelManager.h"

namespace tako {

using Ostrel::SceneManagement::PersistentDataManager;

namespace {

// The bookmark's colour of each chapter.
const Color DefaultChapterColours[] = {
    {0.99752f, 1.0f, 0.7971698f, 1.0f},  {0.8431373f, 1.0f, 0.764706f, 1.0f}, {0.7803922f, 0.9686275f, 1.0f, 1.0f},
    {1.0f, 0.8980393f, 0.8156863f, 1.0f}, {0.9764706f, 0.8705883f, 1.0f, 1.0f}, {0.8078432f, 1.0f, 0.9137256f, 1.0f},
};

// Accepts null, so a caller can pass a Ref's Get() directly.
Animator* AnimatorOf(const Component* component) {
    return component != nullptr ? component->GetComponent<Animator>() : nullptr;
}

}  // namespace

void LevelMenuController::Fields(FieldList<LevelMenuController>& f) {
    f.Add("_levelIcon", &LevelMenuController::_levelIcon);
    f.Add("_levelAchievementText", &LevelMenuController::_levelAchievementText);
    f.Add("_playerAchievementText", &LevelMenuController::_playerAchievementText);
    f.Add("_levelText", &LevelMenuController::_levelText);
    f.Add("_limitText", &LevelMenuController::_limitText);
    f.Add("_levelButton", &LevelMenuController::_levelButton);
    f.Add("_completeIcon", &LevelMenuController::_completeIcon);
    f.Add("_starAnimator", &LevelMenuController::_starAnimator);
    f.Add("_background", &LevelMenuController::_background);
    f.Add("_bookmark", &LevelMenuController::_bookmark);
    f.Add("_endOfTestBuildMenu", &LevelMenuController::_endOfTestBuildMenu);
    f.Add("_playButton", &LevelMenuController::_playButton);
    f.Add("_UI", &LevelMenuController::_UI);
    f.Add("_androidBack", &LevelMenuController::_androidBack);
    f.Add("_chapterColours", &LevelMenuController::_chapterColours);
    f.Add("limitNum", &LevelMenuController::limitNum);
}

void LevelMenuController::Created() {
    FindMenuParts();
    // References already set are kept; the component on the same object only fills a gap.
    if (!_sequenceRunner) _sequenceRunner = GetComponent<ActionSequenceRunner>();
    if (!_UI) _UI = GetComponent<CanvasGroup>();
    if (_chapterColours.empty()) _chapterColours.assign(std::begin(DefaultChapterColours), std::end(DefaultChapterColours));
}

void LevelMenuController::Enter() {
    Initialise();
    SubMenuController::Enter();
}

void LevelMenuController::SetPageLocked(bool locked) {
    // The button, the whole page and the back control are locked together, so neither a tap nor
    // the back control can leave the page while its steps play.
    if (Button* play = _playButton.Get()) play->SetInteractable(!locked);
    if (CanvasGroup* page = _UI.Get()) page->SetInteractable(!locked);
    if (Component* back = _androidBack.Get()) back->SetEnabled(!locked);
}

void LevelMenuController::ShowBest(std::int32_t best) {
    Text* text = _playerAchievementText.Get();
    if (text == nullptr) return;
    // NoBest marks a level without a result and must be caught before the cap below, which would
    // turn it into the limit.
    if (best == MenuData::NoBest) {
        text->SetText(NoBestText);
    } else {
        // A best past the limit (walked before the limit was known) shows as the limit.
        text->SetText(std::to_string(std::min(best, _limit)));
    }
}

void LevelMenuController::Initialise() {
    MenuData* data = Data();
    ActionSequenceRunner* runner = _sequenceRunner.Get();
    // The page plays its steps on a queue of its own when it has one: the scene's shared queue is also
    // continued by the screen fader's clips, which would cut the page's waits short. (Set here: the runner
    // takes the shared queue when it is created.)
    ActionSequencer* own = GetComponent<ActionSequencer>();
    if (own != nullptr && runner != nullptr) runner->SetSequencer(own);
    // Without data or a queue the page stays as it is and is not locked, since the step that
    // unlocks it could not be queued either.
    if (data == nullptr || runner == nullptr || runner->Sequencer() == nullptr) return;
    // A new visit starts afresh: what an earlier visit still had queued (its return and unlock) is dropped.
    if (own != nullptr) runner->ResetSequence();
    const int chapter = data->ChapterState();
    const int level = data->LevelState();
    const MenuData::LevelData& entry = data->GetLevel(chapter, level);

    if (Image* icon = _levelIcon.Get()) {
        icon->SetSprite(data->IsLevelUnlocked(chapter, level) ? entry.IconUnlocked.Get() : entry.IconLocked.Get());
    }
    if (Image* background = _background.Get()) background->SetSprite(entry.Background.Get());
    // A chapter without a colour of its own keeps the bookmark's present colour.
    if (Image* bookmark = _bookmark.Get(); bookmark != nullptr && chapter >= 0 &&
                                           chapter < static_cast<int>(_chapterColours.size())) {
        bookmark->SetColor(_chapterColours[static_cast<std::size_t>(chapter)]);
    }
    data->CheckLevelAchievements();

    // Queued first, so the page is locked before any reward plays. For a level just finished, with
    // no new best and no end panel, the steps hold the queue for 1 + 1.5 + 3 = 5.5 seconds before
    // the unlock.
    runner->QueueSequence([self = Ref<LevelMenuController>(this)] {
        if (LevelMenuController* page = self.Get()) page->SetPageLocked(true);
    }, LockTime);

    MenuController* menu = Controller();
    if (data->IsLevelCompletedTrigger(chapter, level)) {
        // Read again further down, where the return step is queued behind the rewards.
        if (menu != nullptr) menu->SetReturnToChapterSelect(true);
        runner->QueueSequence([icon = _completeIcon] {
            if (Animator* animator = icon.Get()) animator->SetTrigger("Enable");
        }, CompleteTime);
        // No later level follows whose unlocking on the chapter page would raise CompletedLevel,
        // so it is set here.
        if (chapter == data->FinalChapterIndex && level == data->FinalLevelIndex) {
            data->SetCompletedLevel(data->CurrentLevel());
            if (data->IsDisplayEndOfPublicBuild) {
                runner->QueueSequence([panel = _endOfTestBuildMenu] {
                    if (SceneObject* end = panel.Get()) end->SetActive(true);
                }, EndOfTestBuildTime);
            }
        }
    } else if (Animator* icon = _completeIcon.Get()) {
        // Nothing new was earned, so the icon takes its state at once instead of through the
        // queue.
        icon->SetTrigger(data->IsLevelCompleted(chapter, level) ? "Active" : "Inactive");
    }

    if (Text* text = _levelText.Get()) text->SetText(std::to_string(chapter + 1) + "-" + std::to_string(level + 1));
    if (MenuLevelButton* play = _levelButton.Get()) {
        // A chapter's first level starts with the chapter's opening cutscene, once the player reaches it; a
        // cutscene not made yet is passed over.
        int start = entry.BuildIndex;
        const int opening = data->GetOpeningCutscene(chapter).BuildIndex;
        if (data->IsAtOpeningCutscene(chapter, level) && MenuData::IsSceneMade(opening)) start = opening;
        play->SetLevelName(LevelManager::SceneNameFromIndex(start));
        play->SetOrderIndex(level);
        const bool made = data->IsLevelMade(chapter, level);
        play->ShowComingSoon(!made);
        if (made) {
            play->Trigger("Enabled");
        } else {
            play->DisableButton();
        }
    }

    // Target and best are both stored under this key, which is also handed to CheckNewBest.
    const int boundary = data->ChapterBoundary();
    const std::int32_t target = MenuData::GetSceneAchievement(boundary);
    const std::int32_t best = MenuData::GetPlayerSceneAchievement(boundary);
    // A negative target means that none is set.
    if (Text* text = _levelAchievementText.Get()) text->SetText(target < 0 ? NoBestText : std::to_string(target));
    // Must be set before ShowBest, which caps the number at _limit.
    _limit = MenuData::StepLimit(chapter, target);
    limitNum = static_cast<float>(_limit);
    if (Text* text = _limitText.Get()) text->SetText(_limit == MenuData::NoBest ? NoBestText : std::to_string(_limit));
    // Star and best show the stored result from before this walk; a new best replaces them later,
    // when its queued steps run.
    if (Animator* star = _starAnimator.Get()) star->SetBool("hasStar", target >= best);
    ShowBest(best);

    // Called between the complete icon and the return step, so that its steps play before the page
    // is left.
    CheckNewBest(boundary, target);

    if (menu != nullptr && menu->ReturnToChapterSelect()) {
        runner->QueueSequence([controller = Ref<MenuController>(menu)] {
            if (MenuController* m = controller.Get()) {
                // Cleared before the page changes, so the next visit to a level page does not go
                // straight back.
                m->SetReturnToChapterSelect(false);
                m->ChangeMenu(MenuState::ChapterMenu);
            }
        }, ReturnTime);
    }
    // Queued last, so input returns only after every other step.
    runner->QueueSequence([self = Ref<LevelMenuController>(this)] {
        if (LevelMenuController* page = self.Get()) {
            page->SetPageLocked(false);
            // A level that is not made yet cannot be started.
            MenuData* d = page->Data();
            Button* button = page->_playButton.Get();
            if (d != nullptr && button != nullptr) button->SetInteractable(d->IsLevelMade(d->ChapterState(), d->LevelState()));
        }
    }, true);
    // Started once the whole list is queued.
    runner->StartSequence();
}

// Only a level that was walked counts: a skipped level reports 0 steps and earns neither a best nor the star.
void LevelMenuController::CheckNewBest(int boundary, std::int32_t target) {
    // Relies on Initialise having checked both Data() and the runner.
    MenuData& data = *Data();
    const std::int32_t walked = data.DashTest();
    const std::int32_t best = MenuData::GetPlayerSceneAchievement(boundary);
    // With a best of 25, walking 18 is a new best and walking 25 is not.
    if (walked > 0 && walked < best) {
        // Stored and saved before anything is queued, so leaving the page early does not lose the
        // result.
        MenuData::SetPlayerSceneAchievement(boundary, walked);
        LevelManager::SaveLocalPlayerDataToLocalCloud();
        PersistentDataManager::Instance().Save();
        data.CheckDashAchievement();
        ActionSequenceRunner& runner = *_sequenceRunner.Get();
        Ref<LevelMenuController> self(this);
        runner.QueueSequence([self, walked] {
            LevelMenuController* page = self.Get();
            if (page == nullptr) return;
            if (Animator* animator = AnimatorOf(page->_playerAchievementText.Get())) animator->SetTrigger("newBest");
            page->ShowBest(walked);
        }, NewBestTime);
        runner.QueueSequence([self, walked] {
            if (LevelMenuController* page = self.Get()) page->ShowBest(walked);
        }, NewBestTime);
        // A target of 20 gives the star for 18 steps. A negative target never does, because walked
        // is above 0 here.
        if (target >= walked) {
            runner.QueueSequence([star = _starAnimator] {
                if (Animator* animator = star.Get()) {
                    animator->SetTrigger("getStar");
                    animator->SetBool("hasStar", true);
                }
            }, StarTime);
        }
    }
    // The walk is used up even when it was no new best, so opening the page again does not count
    // it twice.
    data.SetDashTest(-1);
}

}  // namespace tako
