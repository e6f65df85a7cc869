/*
 * Looks up the parts a menu page shares and plays its show and hide animations; without an
 * animator, Enter and Exit do nothing.
 */
#include "menu/SubMenuController.h"

#include "menu/MenuController.h"
#include "menu/MenuData.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"

namespace tako {

void SubMenuController::FindMenuParts() {
    if (!_animator) _animator = GetComponent<Animator>();
    if (!_menuData) _menuData = FindFirstOfType<MenuData>(true);
    if (!_menuController) _menuController = FindFirstOfType<MenuController>(true);
}

void SubMenuController::Enter() {
    if (Animator* animator = _animator.Get()) {
        // Clears an "Exit" not yet consumed, so that leaving and re-entering quickly cannot hide
        // the page again.
        animator->ResetTrigger("Exit");
        animator->SetTrigger("Enter");
    }
}

void SubMenuController::Exit() {
    if (Animator* animator = _animator.Get()) {
        animator->ResetTrigger("Enter");
        animator->SetTrigger("Exit");
    }
}

}  // namespace tako
