#pragma once

namespace tako {

// Registers the stamina and advertising components (RestrictionsMangar, RestrictionsUI, Morethancontrol,
// MorethanLimit, TLUI, ADmangaer, ADUI, HouseAdCard) and their authored button methods.
void RegisterStaminaTypes();

}  // namespace tako
