/*
 * Places a canvas within its hierarchy by walking up the parent objects, and takes a scale only
 * from a root canvas's own enabled scaler.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiLookup.h"

namespace tako {

void Canvas::Fields(FieldList<Canvas>& f) { f.Property("SortOrder", &Canvas::SortOrder, &Canvas::SetSortOrder); }

bool Canvas::IsRootCanvas() const {
    for (const SceneObject* o = Owner().Parent(); o != nullptr; o = o->Parent()) {
        if (FirstOf<Canvas>(*o) != nullptr) {
            return false;
        }
    }
    return true;
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const SceneObject* o = Owner().Parent(); o != nullptr; o = o->Parent()) {
        if (const Canvas* c = FirstOf<Canvas>(*o)) {
            // The walk does not stop at the first match: each canvas found higher up replaces the
            // last, so the outermost one wins.
            root = c;
        }
    }
    return *root;
}

float Canvas::ScaleFactor() const {
    if (!IsRootCanvas()) {
        // A nested canvas reports 1 even under a scaled root; for screen pixels, ask RootCanvas()
        // for its factor, as Dropdown::Show does.
        return 1.0f;
    }
    const CanvasScaler* scaler = FirstOf<CanvasScaler>(Owner());
    if (scaler == nullptr || !scaler->IsEnabled()) {
        return 1.0f;
    }
    return scaler->ScaleFor(Screen::Width(), Screen::Height());
}

}  // namespace tako
