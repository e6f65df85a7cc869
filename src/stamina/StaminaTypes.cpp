/*
 * Makes the stamina and advertising components known to the engine: the types, the early place of
 * RestrictionsMangar in the execution order, and the methods that can be looked up by name.
 */
#include "stamina/StaminaTypes.h"

#include "platform/core/ExecutionOrder.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/TypeInfo.h"
#include "stamina/ADUI.h"
#include "stamina/ADmangaer.h"
#include "stamina/HouseAdCard.h"
#include "stamina/Morethancontrol.h"
#include "stamina/MorethanLimit.h"
#include "stamina/RestrictionsMangar.h"
#include "stamina/RestrictionsUI.h"
#include "stamina/RetryPanel.h"
#include "stamina/TLUI.h"

namespace tako {

void RegisterStaminaTypes() {
    TypeRegistry::Register<RestrictionsMangar>();
    TypeRegistry::Register<RestrictionsUI>();
    TypeRegistry::Register<Morethancontrol>();
    TypeRegistry::Register<RetryPanel>();
    TypeRegistry::Register<MorethanLimit>();
    TypeRegistry::Register<TLUI>();
    TypeRegistry::Register<ADmangaer>();
    TypeRegistry::Register<ADUI>();
    TypeRegistry::Register<HouseAdCard>();

    // The points are read back before any display or level page asks for them.
    ExecutionOrder::Set("RestrictionsMangar", -90);

    REGISTER_METHOD(RestrictionsMangar, test);
    REGISTER_METHOD(ADUI, PlayOrOffer);
    REGISTER_METHOD(ADUI, Open);
    REGISTER_METHOD(ADUI, Hide);
    REGISTER_METHOD(ADUI, ShowAD);
    // TLUI derives from RetryPanel and declares no methods of its own, so both are registered on
    // the base.
    REGISTER_METHOD(RetryPanel, Show);
    REGISTER_METHOD(RetryPanel, Hide);
}

}  // namespace tako
