/*
 * Drives a chapter tab's button and animator, taking the wired reference first and otherwise the
 * component on the same object.
 */
#include "menu/MenuChapterButton.h"

#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"

namespace tako {

void MenuChapterButton::Fields(FieldList<MenuChapterButton>& f) {
    f.Add("UIButton", &MenuChapterButton::_button);
    f.Add("_animator", &MenuChapterButton::_animator);
}

Button* MenuChapterButton::UIButton() const { return _button ? _button.Get() : GetComponent<Button>(); }

void MenuChapterButton::Trigger(const std::string& name) {
    Animator* animator = _animator ? _animator.Get() : GetComponent<Animator>();
    if (animator == nullptr) return;
    // A trigger still pending from an earlier build could otherwise fire as well and leave the tab
    // in the wrong state.
    animator->ResetTrigger(name == "Active" ? "Inactive" : "Active");
    animator->SetTrigger(name);
}

void MenuChapterButton::SetClickable(bool clickable) {
    if (Button* button = UIButton()) button->SetInteractable(clickable);
}

}  // namespace tako
