#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace tako {

class Animator;
class Button;
class Image;
class LevelManager;
class MenuController;
class MenuData;
class Sprite;
class Text;

// A level button of the chapter page (opens that level's page) and the level page's play button (starts the
// level). Its animator shows its state: "IsCompleted" with the triggers "Completed", "Enabled", "Disabled",
// "Unlock" and "Pressed".
class MenuLevelButton : public Component {
    TAKO_COMPONENT(MenuLevelButton, Component)

public:
    static constexpr const char* PressedState = "Pressed";

    // The button's child text.
    void ReplaceText(const std::string& text);
    // The thumbnail's picture, when the button has one.
    void ReplaceIcon(Sprite* sprite);
    void EnableButton(bool isCompleted);
    void DisableButton();
    // The first showing of a newly reached level.
    void UnlockButton();
    void SetStar(bool visible);
    // The button's "coming soon" caption in place of its thumbnail, for a level not made yet.
    void ShowComingSoon(bool visible);
    void Trigger(const std::string& name);

    // Chapter page: notes the level's chapter boundary and index and opens the level page.
    void OpenLevelSelect();
    // Play button: starts `LevelName` through the menu's LevelManager, once per scene; without stamina it shows
    // the out-of-stamina panel instead.
    void GoToScene();
    // "ChapterBoundary" := the build index after this button's level.
    void SetChapterBoundary();

    int OrderIndex() const { return _orderIndex; }
    void SetOrderIndex(int index) { _orderIndex = index; }
    const std::string& LevelName() const { return _levelName; }
    void SetLevelName(std::string name) { _levelName = std::move(name); }
    bool IsCompleted() const { return _isCompleted; }
    bool PlayButtonPressed() const { return _playButtonPressed; }
    bool IsInteractable() const;

    static void Fields(FieldList<MenuLevelButton>& f);

private:
    void FindMenuParts();
    void Show(const char* trigger);

    Ref<Image> _star;
    Ref<Image> _thumbnail;
    Ref<SceneObject> ADUI;
    Ref<SceneObject> _comingSoon;
    Color _enabledStar{1.0f, 0.78f, 0.2f, 1.0f};
    Color _disabledStar{0.8f, 0.8f, 0.8f, 0.35f};
    Ref<LevelManager> _levelManager;
    Ref<MenuData> _menuData;
    Ref<MenuController> _menuController;
    Ref<Animator> _animator;
    bool _isCompleted = false;
    int _orderIndex = 0;
    std::string _levelName;
    bool _playButtonPressed = false;
};

}  // namespace tako
