#pragma once

#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tako {

// A clickable control. OnClick runs its authored bindings, then its runtime listeners.
class Button : public Selectable, public IPointerClick {
    TAKO_COMPONENT(Button, Selectable)

public:
    UiEvent<>& OnClick() { return _onClick; }

    // Invokes OnClick whether or not the button is interactable; callers check that themselves.
    void Click();

    void Created() override;
    // A press released on the button (the UI checked that it is interactable).
    void OnPointerClick(const PointerEventData& data) override;

    static void Fields(FieldList<Button>& f);

private:
    UiEvent<> _onClick;
};

}  // namespace tako
