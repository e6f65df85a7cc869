/*
 * Does nothing and gives false for every character, which tells the caller that no effect ran.
 */
#include "world/EmptyNodeEffector.h"

namespace tako {

bool EmptyNodeEffector::Execute(MechanicManager& entity) {
    (void)entity;
    return false;
}

}  // namespace tako
