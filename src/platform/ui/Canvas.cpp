/*
 * Tracks the enabled canvases in one shared list and answers nesting questions by walking up the
 * parent objects. The list keeps the order of enabling and is not sorted here. ScaleFactor first
 * asks IsRootCanvas, so a nested canvas reports 1 whatever scaler sits on its own object.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiLookup.h"

namespace tako {

void Canvas::Fields(FieldList<Canvas>& f) { f.Property("SortOrder", &Canvas::SortOrder, &Canvas::SetSortOrder); }

void Canvas::Enabled() {
    if (std::find(_enabled.begin(), _enabled.end(), this) == _enabled.end()) {
        _enabled.push_back(this);
    }
}

void Canvas::Disabled() { std::erase(_enabled, this); }

void Canvas::Destroyed() { std::erase(_enabled, this); }

// The list holds raw pointers, so destruction erases too; erasing an absent canvas does nothing.
Canvas::~Canvas() { std::erase(_enabled, this); }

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
            // No early exit: the last canvas met on the way up is the topmost.
            root = c;
        }
    }
    return *root;
}

float Canvas::ScaleFactor() const {
    if (!IsRootCanvas()) {
        return 1.0f;
    }
    const CanvasScaler* scaler = FirstOf<CanvasScaler>(Owner());
    if (scaler == nullptr || !scaler->IsEnabled()) {
        return 1.0f;
    }
    return scaler->ScaleFor(Screen::Width(), Screen::Height());
}

}  // namespace tako
