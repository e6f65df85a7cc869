#include "level/LevelTypes.h"

#include "camera/CameraTypes.h"
#include "level/ActionSequenceRunner.h"
#include "level/ActionSequencer.h"
#include "level/AnimationEventObject.h"
#include "level/CageObstacleEventObject.h"
#include "level/CameraTrackerEventObject.h"
#include "level/EventObject.h"
#include "level/EventObjectSequenceDetail.h"
#include "level/EventObjectSequencer.h"
#include "level/EventTrigger.h"
#include "level/GameObectEventObject.h"
#include "level/GameLevelManager.h"
#include "level/LevelComplete.h"
#include "level/LevelData.h"
#include "level/LizerdEventObject.h"
#include "level/NodeObstacleEventObject.h"
#include "level/RotateEventObject.h"
#include "level/SlideByPositionEvent.h"
#include "level/SlideEventObject.h"
#include "level/TakoEventObject.h"
#include "level/TeleportEventObject.h"
#include "level/UIManager.h"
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
    TypeRegistry::Register<UIManager>();
    // Scripted events: triggers, sequences and the step kinds.
    TypeRegistry::Register<EventTrigger>();
    TypeRegistry::Register<EventObjectSequencer>();
    TypeRegistry::Register<EventObjectSequenceDetail>();
    TypeRegistry::Register<EventObject>();
    TypeRegistry::Register<GameObectEventObject>();
    TypeRegistry::Register<AnimationEventObject>();
    TypeRegistry::Register<CameraTrackerEventObject>();
    TypeRegistry::Register<LizerdEventObject>();
    TypeRegistry::Register<TakoEventObject>();
    TypeRegistry::Register<SlideEventObject>();
    TypeRegistry::Register<SlideByPositionEvent>();
    TypeRegistry::Register<TeleportEventObject>();
    TypeRegistry::Register<NodeObstacleEventObject>();
    TypeRegistry::Register<CageObstacleEventObject>();
    TypeRegistry::Register<RotateEventObject>();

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
