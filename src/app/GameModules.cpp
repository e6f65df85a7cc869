#include "app/PlatformRuntime.h"

#include "save/PersistentDataManager.h"

namespace tako {

void InstallGameModules() {
  Ostrel::SceneManagement::RegisterSaveTypes();
}

}  // namespace tako
