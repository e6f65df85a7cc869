#include "text/TextTypes.h"

#include "platform/core/ExecutionOrder.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/TypeInfo.h"
#include "text/LocalisationManager.h"
#include "text/LocalisedText.h"
#include "text/SpriteAtlasLoader.h"

namespace tako {

void RegisterTextTypes() {
    TypeRegistry::Register<LocalisationManager>();
    TypeRegistry::Register<LocalisedText>();
    TypeRegistry::Register<SpriteAtlasLoader>();

    // The table is loaded before any text of the same scene fetches from it.
    ExecutionOrder::Set("LocalisationManager", -100);

    // Authored UI bindings (a language button: LoadLanguage, then UpdateAllText).
    REGISTER_METHOD(LocalisationManager, LoadLanguage);
    REGISTER_METHOD(LocalisationManager, UpdateAllText);
}

}  // namespace tako
