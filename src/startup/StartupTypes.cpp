#include "startup/StartupTypes.h"

#include "platform/core/ExecutionOrder.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/TypeInfo.h"
#include "startup/CircleScreenFader.h"
#include "startup/InitializeGame.h"
#include "startup/IntroSequence.h"
#include "startup/LevelManager.h"
#include "startup/SampleTransitionUI.h"
#include "startup/SceneController.h"
#include "startup/ScreenFader.h"

namespace tako {

void RegisterStartupTypes() {
    TypeRegistry::Register<LevelManager>();
    TypeRegistry::Register<InitializeGame>();
    TypeRegistry::Register<IntroSequence>();
    TypeRegistry::Register<Ostrel::SceneManagement::SceneController>();
    TypeRegistry::Register<ScreenFader>();
    TypeRegistry::Register<CircleScreenFader>();
    TypeRegistry::Register<Ostrel::SceneManagement::SampleTransitionUI>();

    // The start scene's manager has set up the store and the cloud before the intro sequence starts.
    ExecutionOrder::Set("InitializeGame", -60);

    // Authored UI bindings: the start scene's save choice.
    REGISTER_METHOD(InitializeGame, ConfirmSyncICloud);
    REGISTER_METHOD(InitializeGame, ConfirmSyncLocal);
    REGISTER_METHOD(InitializeGame, CancelConfirmSync);
    REGISTER_METHOD(InitializeGame, LoadCloudSave);
    REGISTER_METHOD(InitializeGame, LoadLocalSave);
    REGISTER_METHOD(InitializeGame, CancelAndUseLocalSave);
}

}  // namespace tako
