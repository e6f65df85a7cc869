#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tako {

class Animator;
class MenuController;
class MenuData;

// A page of the main menu. Its animator shows and hides the page (triggers "Enter" and "Exit"); the menu
// controller enters and leaves pages by the saved menu state.
class SubMenuController : public Component {
    TAKO_COMPONENT(SubMenuController, Component)

public:
    // Finds its animator, the scene's MenuData and MenuController.
    void Created() override { FindMenuParts(); }
    virtual void Enter();
    // Builds the page from the saved progress before it is shown (nothing on a plain page).
    virtual void Initialise() {}
    virtual void Exit();

    MenuData* Data() const { return _menuData.Get(); }
    MenuController* Controller() const { return _menuController.Get(); }
    Animator* PageAnimator() const { return _animator.Get(); }

protected:
    void FindMenuParts();

    Ref<Animator> _animator;
    Ref<MenuData> _menuData;
    Ref<MenuController> _menuController;
};

}  // namespace tako
