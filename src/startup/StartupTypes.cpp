#include "startup/StartupTypes.h"

#include "platform/core/TypeInfo.h"
#include "startup/CircleScreenFader.h"
#include "startup/LevelManager.h"
#include "startup/SampleTransitionUI.h"
#include "startup/SceneController.h"
#include "startup/ScreenFader.h"

namespace tako {

void RegisterStartupTypes() {
    TypeRegistry::Register<LevelManager>();
    TypeRegistry::Register<Ostrel::SceneManagement::SceneController>();
    TypeRegistry::Register<ScreenFader>();
    TypeRegistry::Register<CircleScreenFader>();
    TypeRegistry::Register<Ostrel::SceneManagement::SampleTransitionUI>();
}

}  // namespace tako
