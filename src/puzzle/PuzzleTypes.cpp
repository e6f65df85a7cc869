/*
 * Enters the puzzle components in the type registry, along with the methods that are reached by
 * name and the start order of four of them. Camera and sound types come first through their own
 * functions, and MechanicManager is registered here too although it belongs to the player code.
 */
#include "puzzle/PuzzleTypes.h"

#include "audio/SoundTypes.h"
#include "camera/CameraTypes.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/TypeInfo.h"
#include "player/MechanicManager.h"
#include "puzzle/ChangeConductorBoxColliderSize.h"
#include "puzzle/ConductorFriend.h"
#include "puzzle/CornerBendingAnchovy.h"
#include "puzzle/CornerBendingLizerd.h"
#include "puzzle/CornerBendingTeleporter.h"
#include "puzzle/CornerBendingWall.h"
#include "puzzle/DeathPlane.h"
#include "puzzle/EndButton.h"
#include "puzzle/Endpoint.h"
#include "puzzle/Friend.h"
#include "puzzle/FriendNode.h"
#include "puzzle/Obstacle.h"
#include "puzzle/ObstacleManager.h"
#include "puzzle/ObstacleMesh.h"
#include "puzzle/FirstTimeHint.h"
#include "puzzle/Popup.h"
#include "puzzle/SliderParticleEffect.h"
#include "puzzle/SliderSwitch.h"
#include "puzzle/SliderSwitchObstacle.h"
#include "puzzle/StartPoint.h"
#include "puzzle/TeleportFriend.h"

namespace tako {

void RegisterPuzzleTypes() {
    RegisterCameraTypes();
    RegisterSoundTypes();
    TypeRegistry::Register<MechanicManager>();
    TypeRegistry::Register<StartPoint>();
    TypeRegistry::Register<EndButton>();
    TypeRegistry::Register<Endpoint>();
    TypeRegistry::Register<DeathPlane>();
    TypeRegistry::Register<Friend>();
    TypeRegistry::Register<FriendNode>();
    TypeRegistry::Register<Popup>();
    TypeRegistry::Register<TeleportFriend>();
    TypeRegistry::Register<ConductorFriend>();
    TypeRegistry::Register<ChangeConductorBoxColliderSize>();
    // Registering the type does not cover its methods; each one that is to be found by name needs
    // an entry of its own, as these two have.
    REGISTER_METHOD(ChangeConductorBoxColliderSize, IncreaseSize);
    REGISTER_METHOD(ChangeConductorBoxColliderSize, DecreaseSize);
    TypeRegistry::Register<CornerBendingWall>();
    TypeRegistry::Register<CornerBendingAnchovy>();
    TypeRegistry::Register<CornerBendingLizerd>();
    TypeRegistry::Register<CornerBendingTeleporter>();
    TypeRegistry::Register<Obstacle>();
    // Needs the method entry further down as well: the move clip's event reaches OnCompleteMove by
    // name, and that call is what finishes a primary half and lets the obstacle manager give
    // control back.
    TypeRegistry::Register<ObstacleMesh>();
    TypeRegistry::Register<ObstacleManager>();
    TypeRegistry::Register<SliderSwitch>();
    TypeRegistry::Register<SliderSwitchObstacle>();
    TypeRegistry::Register<SliderParticleEffect>();
    // The end of an obstacle's move clip.
    REGISTER_METHOD(ObstacleMesh, OnCompleteMove);
    TypeRegistry::Register<FirstTimeHint>();
    // The characters start from the mechanic manager, and the start point reads their nodes.
    ExecutionOrder::Set("MechanicManager", -20);
    ExecutionOrder::Set("StartPoint", -10);
    ExecutionOrder::Set("Endpoint", -10);
    ExecutionOrder::Set("EndButton", -10);
}

}  // namespace tako
