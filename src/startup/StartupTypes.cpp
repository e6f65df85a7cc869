/*
 * Registers the module's three component types in one place; a further component type would need
 * its own line here.
 */
#include "startup/StartupTypes.h"

#include "platform/core/TypeInfo.h"
#include "startup/LevelManager.h"
#include "startup/SceneController.h"
#include "startup/ScreenFader.h"

namespace tako {

void RegisterStartupTypes() {
    TypeRegistry::Register<LevelManager>();
    TypeRegistry::Register<Ostrel::SceneManagement::SceneController>();
    TypeRegistry::Register<ScreenFader>();
}

}  // namespace tako
