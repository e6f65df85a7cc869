/*
 * Looks up the animator among the children and the mesh by name, and maps each bend signal to the
 * full name of its animator trigger.
 */
#include "puzzle/CornerBendingLizerd.h"

#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"

namespace tako {

void CornerBendingLizerd::Created() {
    _anim = GetComponentInChildren<Animator>(true);
    _mesh = GetTransform().Find("RootMesh");
}

std::string_view CornerBendingLizerd::TriggerOf(Signal signal) const {
    switch (signal) {
        case Signal::BendIn: return "LizerdBendIn";
        case Signal::BendOut: return "LizerdBendOut";
        case Signal::Unbend: return "LizerdUnbend";
    }
    return {};
}

}  // namespace tako
