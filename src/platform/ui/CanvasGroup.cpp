/*
 * Works out the group settings in force at an object by walking from it up to the top of the tree.
 * The three static queries share one walk that skips disabled groups and differ only in the
 * callback: alpha visits every enabled group, while the two flags stop at the first false. Nothing
 * is cached, so a changed group counts from the next query on.
 */
#include "platform/ui/CanvasGroup.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/math/MathUtil.h"
#include "platform/ui/UiLookup.h"

namespace tako {

namespace {
template <class Fn>
void ForEachGroupAbove(const SceneObject& object, Fn fn) {
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        bool go = true;
        // The callback cannot break out of ForEachOf, so `go` turns the object's remaining groups
        // into no-ops once fn has returned false.
        ForEachOf<CanvasGroup>(*o, [&](const CanvasGroup& group) {
            if (go && group.IsEnabled()) {
                go = fn(group);
            }
        });
        if (!go) {
            return;
        }
    }
}
}  // namespace

void CanvasGroup::Fields(FieldList<CanvasGroup>& f) {
    f.Property("Alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha);
    f.Add("BlocksRaycasts", &CanvasGroup::_blocksRaycasts);
    f.Add("Interactable", &CanvasGroup::_interactable);
}

// NaN is caught before the clamp, because comparisons with it are false; it makes the group
// invisible.
void CanvasGroup::SetAlpha(float alpha) { _alpha = std::isnan(alpha) ? 0.0f : Clamp01(alpha); }

float CanvasGroup::AlphaAt(const SceneObject& object) {
    float alpha = 1.0f;
    ForEachGroupAbove(object, [&alpha](const CanvasGroup& g) {
        // Alpha 0.5 on the object and 0.5 on its parent give 0.25.
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
    bool blocks = true;
    ForEachGroupAbove(object, [&blocks](const CanvasGroup& g) {
        blocks = g.BlocksRaycasts();
        return blocks;
    });
    return blocks;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
    bool interactable = true;
    ForEachGroupAbove(object, [&interactable](const CanvasGroup& g) {
        interactable = g.Interactable();
        return interactable;
    });
    return interactable;
}

}  // namespace tako
