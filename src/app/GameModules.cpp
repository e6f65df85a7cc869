/*
 * Registers the game's component types and the facts that scripts can check, in one fixed sequence
 * of calls; InstallRuntime runs it after the platform modules, and a script that expects one of
 * these facts passes validation only once that has happened.
 */
#include "app/PlatformRuntime.h"

#include "app/facts/GameFacts.h"
#include "level/LevelTypes.h"
#include "menu/MenuTypes.h"
#include "player/PlayerTypes.h"
#include "player/Tako.h"
#include "puzzle/PuzzleTypes.h"
#include "save/PersistentDataManager.h"
#include "stamina/StaminaTypes.h"
#include "text/TextTypes.h"
#include "world/WorldTypes.h"

namespace tako {

void InstallGameModules() {
    Ostrel::SceneManagement::RegisterSaveTypes();
    RegisterLevelTypes();
    RegisterMenuTypes();
    RegisterLevelFacts();
    RegisterTakoTypes();
    RegisterTakoFacts();
    RegisterPlayerTypes();
    RegisterPlayerFacts();
    RegisterWorldTypes();
    RegisterPuzzleTypes();
    RegisterTextTypes();
    RegisterStaminaTypes();
    RegisterStaminaFacts();
    RegisterMechanicFacts();
    RegisterCameraFacts();
    RegisterIdleFact();
    RegisterTextFacts();
    RegisterAudioFacts();
    RegisterMenuFacts();
}

}  // namespace tako
