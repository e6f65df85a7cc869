/*
 * Switches a box collider between a configured size and the one it had at Start, which must
 * therefore run first. Sizes are assigned, not added, so repeated calls do not accumulate; without
 * a collider both calls do nothing.
 */
#include "puzzle/ChangeConductorBoxColliderSize.h"

#include "platform/core/Fields.h"
#include "platform/physics/BoxCollider.h"

namespace tako {

void ChangeConductorBoxColliderSize::Fields(FieldList<ChangeConductorBoxColliderSize>& f) {
    f.Add("IncreasedSize", &ChangeConductorBoxColliderSize::IncreasedSize);
}

void ChangeConductorBoxColliderSize::Start() {
    _boxCollider = GetComponentInParent<BoxCollider>(true);
    if (const BoxCollider* box = _boxCollider.Get()) {
        _originalSize = box->Size();
    }
}

void ChangeConductorBoxColliderSize::IncreaseSize() {
    if (BoxCollider* box = _boxCollider.Get()) box->SetSize(IncreasedSize);
}

void ChangeConductorBoxColliderSize::DecreaseSize() {
    if (BoxCollider* box = _boxCollider.Get()) box->SetSize(_originalSize);
}

}  // namespace tako
