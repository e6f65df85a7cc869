#pragma once

#include "platform/core/Component.h"

namespace tako {

class SceneObject;

// Settings for a whole subtree: its alpha multiplies down the tree (0 = invisible), BlocksRaycasts false lets
// presses pass through its graphics, Interactable false makes its selectables ignore clicks.
class CanvasGroup : public Component {
    TAKO_COMPONENT(CanvasGroup, Component)

public:
    float Alpha() const { return _alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // Product of the alphas of the enabled groups at and above `object`.
    static float AlphaAt(const SceneObject& object);
    // False when an enabled group at or above `object` does not block raycasts.
    static bool BlocksRaycastsAt(const SceneObject& object);
    // False when an enabled group at or above `object` is not interactable.
    static bool InteractableAt(const SceneObject& object);

    static void Fields(FieldList<CanvasGroup>& f);

private:
    float _alpha = 1.0f;
    bool _blocksRaycasts = true;
    bool _interactable = true;
};

}  // namespace tako
