/*
 * Swaps each present character's path for an empty one unless IsException holds; the result is
 * false either way.
 */
#include "world/StickNodeEffector.h"

#include "player/MechanicManager.h"
#include "player/Tako.h"

namespace tako {

bool StickNodeEffector::Execute(MechanicManager& entity) {
    if (IsException(entity)) {
        return false;
    }
    for (Tako* tako : {entity.InsideTako(), entity.OutsideTako()}) {
        if (tako != nullptr) tako->CurrentPath() = NodePathStack{};
    }
    return false;
}

}  // namespace tako
