#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tako {

class Animator;
class Button;

// A chapter tab of the chapter page: its button opens the chapter, its animator shows it "Active" (reached)
// or "Inactive".
class MenuChapterButton : public Component {
    TAKO_COMPONENT(MenuChapterButton, Component)

public:
    Button* UIButton() const;
    // Sets the trigger and clears the other state trigger.
    void Trigger(const std::string& name);
    void SetClickable(bool clickable);

    static void Fields(FieldList<MenuChapterButton>& f);

private:
    Ref<Button> _button;
    Ref<Animator> _animator;
};

}  // namespace tako
