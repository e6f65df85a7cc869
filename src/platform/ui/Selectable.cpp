/*
 * Tells whether a control accepts input, from its own flag, its active and enabled state and its
 * canvas groups.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace tako {

void Selectable::Fields(FieldList<Selectable>& f) {
    f.Property("Interactable", &Selectable::Interactable, &Selectable::SetInteractable);
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(Owner());
}

}  // namespace tako
