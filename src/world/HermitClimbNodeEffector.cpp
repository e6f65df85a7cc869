/*
 * Leaves the character untouched and gives false, so callers see that no effect ran.
 */
#include "world/HermitClimbNodeEffector.h"

namespace tako {

bool HermitClimbNodeEffector::Execute(MechanicManager& entity) {
    (void)entity;
    return false;
}

}  // namespace tako
