/*
 * Start assigns RenderQueueValue to the material in slot 0 only; further slots keep their own
 * queue, and renderers without a material there are skipped.
 */
#include "world/Obscurable.h"

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace tako {

void Obscurable::Fields(FieldList<Obscurable>& f) { f.Add("RenderQueueValue", &Obscurable::RenderQueueValue); }

void Obscurable::Start() {
    for (Renderer* renderer : GetComponentsInChildren<Renderer>()) {
        if (Material* material = renderer->GetMaterial(0)) {
            material->SetRenderQueue(RenderQueueValue);
        }
    }
}

}  // namespace tako
