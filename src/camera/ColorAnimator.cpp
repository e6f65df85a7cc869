/*
 * Start finds the material and switches on its DoUpdate; Update then compares the slots with
 * ColorOverride every frame and rewrites those that differ.
 */
#include "camera/ColorAnimator.h"

#include "platform/core/Fields.h"
#include "platform/io/Log.h"
#include "world/OneMaterialMan.h"

namespace tako {

void ColorAnimator::Fields(FieldList<ColorAnimator>& f) {
    f.Add("OMM", &ColorAnimator::OMM).Add("ColorOverride", &ColorAnimator::ColorOverride);
}

void ColorAnimator::Start() {
    if (!OMM) {
        OMM = GetComponent<OneMaterialMan>();
    }
    OneMaterialMan* material = OMM.Get();
    if (material == nullptr) {
        Log::Warning("ColorAnimator on \"" + Name() + "\" has no OneMaterialMan");
        return;
    }
    material->DoUpdate = true;
}

void ColorAnimator::Update() {
    OneMaterialMan* material = OMM.Get();
    if (material == nullptr) {
        return;
    }
    // The comparison runs every frame, so a colour written here by other code lasts only until the
    // next Update.
    for (Color& slot : material->colors) {
        if (slot != ColorOverride) {
            slot = ColorOverride;
        }
    }
}

}  // namespace tako
