/*
 * Gives the outside character its partner offset, set after the base class's Created so that the
 * base set-up cannot overwrite it.
 */
#include "player/OutsideTako.h"

#include "level/GameLevelManager.h"

namespace tako {

Vec3 OutsideTako::PartnerOffset() { return Vec3{5.0f, -5.0f, 5.0f} + GameLevelManager::MapOffset; }

void OutsideTako::Created() {
    Tako::Created();
    _otherOffset = PartnerOffset();
}

}  // namespace tako
