/*
 * Ties pointer clicks to the button's event: Created resolves the authored bindings, and
 * OnPointerClick goes through the same Click that code can call directly.
 */
#include "platform/ui/Button.h"

#include "platform/core/SceneObject.h"

namespace tako {

void Button::Fields(FieldList<Button>& f) { f.Add("OnClick", &Button::_onClick); }

void Button::Created() { _onClick.Resolve("Button on \"" + Name() + "\""); }

void Button::Click() { _onClick.Invoke("Button on \"" + Name() + "\""); }

void Button::OnPointerClick(const PointerEventData& data) {
    (void)data;
    Click();
}

}  // namespace tako
