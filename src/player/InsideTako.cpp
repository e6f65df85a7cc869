/*
 * Sets the partner offset after the base Created, so the base cannot overwrite it.
 */
#include "player/InsideTako.h"

#include "level/GameLevelManager.h"

namespace tako {

Vec3 InsideTako::PartnerOffset() { return Vec3{-5.0f, 5.0f, -5.0f} - GameLevelManager::MapOffset; }

void InsideTako::Created() {
    Tako::Created();
    _otherOffset = PartnerOffset();
}

}  // namespace tako
