#pragma once

#include "platform/core/Component.h"

namespace tako {

// Base of the controls that accept clicks (buttons, toggles, dropdowns, input fields, scrollbars).
class Selectable : public Component {
    TAKO_COMPONENT(Selectable, Component)

public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Interactable, active and enabled, and no enclosing canvas group turns interaction off.
    bool IsInteractable() const;

    static void Fields(FieldList<Selectable>& f);

private:
    bool _interactable = true;
};

}  // namespace tako
