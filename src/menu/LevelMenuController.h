#pragma once

#include <cstdint>
#include <vector>

#include "menu/SubMenuController.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace tako {

class ActionSequenceRunner;
class Button;
class CanvasGroup;
class Image;
class MenuLevelButton;
class Text;

// The level page: the chosen level's picture, step target, the player's best and the step limit, and the play
// button. Entering it plays, on the scene's action queue, what the last visit to the level earned: the complete
// icon for a level finished for the first time, a new best and the star; then it goes back to the chapter page
// when a level was just finished. The page takes no input while that plays. With an ActionSequencer of its own
// on its object, the page's steps run on that queue.
class LevelMenuController : public SubMenuController {
    TAKO_COMPONENT(LevelMenuController, SubMenuController)

public:
    // Seconds each queued step holds the queue.
    static constexpr float LockTime = 1.0f;
    static constexpr float CompleteTime = 1.5f;
    static constexpr float EndOfTestBuildTime = 5.0f;
    static constexpr float NewBestTime = 0.5f;
    static constexpr float StarTime = 1.5f;
    static constexpr float ReturnTime = 3.0f;
    static constexpr const char* NoBestText = "-";

    void Created() override;
    void Enter() override;
    void Initialise() override;

    // The step limit shown; MenuData::NoBest for a level without a target.
    float LimitNum() const { return limitNum; }
    MenuLevelButton* PlayButton() const { return _levelButton.Get(); }

    static void Fields(FieldList<LevelMenuController>& f);

    float limitNum = 0.0f;

private:
    void SetPageLocked(bool locked);
    void ShowBest(std::int32_t best);
    void CheckNewBest(int boundary, std::int32_t target);

    Ref<Image> _levelIcon;
    Ref<Text> _levelAchievementText;
    Ref<Text> _playerAchievementText;
    Ref<Text> _levelText;
    Ref<Text> _limitText;
    Ref<MenuLevelButton> _levelButton;
    Ref<Animator> _completeIcon;
    Ref<Animator> _starAnimator;
    Ref<Image> _background;
    Ref<Image> _bookmark;
    Ref<SceneObject> _endOfTestBuildMenu;
    Ref<Button> _playButton;
    Ref<CanvasGroup> _UI;
    Ref<ActionSequenceRunner> _sequenceRunner;
    Ref<Component> _androidBack;
    std::vector<Color> _chapterColours;
    std::int32_t _limit = 0;
};

}  // namespace tako
