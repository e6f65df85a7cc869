#include "level/LevelTypes.h"

#include "camera/CameraTypes.h"
#include "level/ActionSequenceRunner.h"
#include "level/ActionSequencer.h"
#include "level/GameLevelManager.h"
#include "level/LevelComplete.h"
#include "level/LevelData.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/TypeInfo.h"
#include "startup/StartupTypes.h"

namespace tako {

void RegisterLevelTypes() {
    RegisterStartupTypes();
    // The level-complete screen finds its light beams by their marker.
    RegisterCameraTypes();
    TypeRegistry::Register<ActionSequencer>();
    TypeRegistry::Register<ActionSequenceRunner>();
    TypeRegistry::Register<LevelData>();
    TypeRegistry::Register<GameLevelManager>();
    TypeRegistry::Register<LevelComplete>();

    // Records are loaded before any level component reads them; the opening remembers the input gates before
    // the start point closes them.
    ExecutionOrder::Set("LevelData", -80);
    ExecutionOrder::Set("GameLevelManager", -70);

    // Animation events of the fader clips and authored UI bindings.
    REGISTER_METHOD(ActionSequenceRunner, ContinueSequence);
    REGISTER_METHOD(ActionSequenceRunner, StartSequence);
    REGISTER_METHOD(ActionSequenceRunner, LockSequence);
    REGISTER_METHOD(ActionSequenceRunner, ResetSequence);
    REGISTER_METHOD(ActionSequenceRunner, wait);
}

}  // namespace tako
