#pragma once

#include <string>
#include <vector>

#include "menu/SubMenuController.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace tako {

class Image;
class LocalisedText;
class MenuChapterButton;
class MenuLevelButton;
class Text;

// The chapter page: a folder with a tab per chapter and the chosen chapter's six level buttons. Building it
// writes the step targets once per run, shows which chapters and levels are reached and completed, shows each
// newly reached level and chapter once, and goes on to a chapter just reached.
class ChapterMenuController : public SubMenuController {
    TAKO_COMPONENT(ChapterMenuController, SubMenuController)

public:
    static constexpr const char* PLACEHOLDER_CHAPTER_NUMBER = "[ch_no]";
    static constexpr float UnlockDelay = 0.75f;
    // True until the targets have been written in this run.
    static inline bool UpdateText = true;

    // Finds its parts below it.
    void Created() override;
    void Enter() override;
    void Initialise() override;

    // Shows chapter `index` (a chapter tab's click).
    void OpenChapter(int index);
    // Goes on to the chapter just reached at once.
    void UnlockChapter();

    const std::vector<Ref<MenuLevelButton>>& LevelButtons() const { return _levelButtons; }
    const std::vector<Ref<MenuChapterButton>>& ChapterButtons() const { return _chapterButtons; }

    static void Fields(FieldList<ChapterMenuController>& f);

private:
    void InitialiseAchievements();
    void InitialiseChapterButtons();
    void ArrangeFolder();
    void InitialiseTitle();
    void InitialiseLevelButtons();
    Routine UnlockAfter(float delay);

    Ref<Text> _title;
    Ref<LocalisedText> _localisedTitle;
    Ref<Image> _background;
    Ref<Animator> _completeIcon;
    std::vector<Ref<MenuLevelButton>> _levelButtons;
    std::vector<Ref<MenuChapterButton>> _chapterButtons;
    Ref<SceneObject> _content;
    Ref<SceneObject> _paper;
    Ref<SceneObject> _bgPaper;
    std::string _titleTemplate;
    RoutineHandle _unlockRoutine;
};

}  // namespace tako
