/*
 * Runs one world's share of an obstacle move and hands control back when both worlds are done.
 * MoveValidNodeObstacles starts the pairs and stores how many moved; each primary half later
 * reports to OnCompleteMove, which counts up to that number, clears _isMoving and checks the other
 * world's manager before calling GiveControlBack. The lists hold raw pointers filled by Gather, so
 * they must be gathered again when obstacles below are added or destroyed.
 */
#include "puzzle/ObstacleManager.h"

#include "level/GameLevelManager.h"
#include "platform/core/SceneObject.h"
#include "player/MechanicManager.h"
#include "player/PlayerInput.h"
#include "player/Slider.h"
#include "player/Tako.h"
#include "puzzle/Obstacle.h"
#include "puzzle/SliderSwitch.h"
#include "puzzle/SliderSwitchObstacle.h"
#include "world/CubeManager.h"
#include "world/Node.h"

namespace tako {

void ObstacleManager::Created() {
    _obstacleMovedCount = 0;
    Gather();
    if (SceneObject* level = SceneObject::Find("GameLevelManager")) {
        _levelManager = level->GetComponent<GameLevelManager>();
    }
}

void ObstacleManager::Gather() {
    const SceneObject& self = Owner();
    _cageObstacles = self.GetComponentsInChildren<IEventCageObstacle>();
    _sliderSwitchObstacles = self.GetComponentsInChildren<SliderSwitchObstacle>();
    _sliderSwitchList = self.GetComponentsInChildren<SliderSwitch>();
    _nodeObstacleList = self.GetComponentsInChildren<Obstacle>();
}

// Blocks are initialised before the switches, because StartInitialize can activate a switch at
// once and that already calls ShowObstacle on its blocks. Without a level manager nothing is set
// up.
void ObstacleManager::Start() {
    GameLevelManager* level = _levelManager.Get();
    if (level == nullptr) {
        return;
    }
    for (SliderSwitchObstacle* block : _sliderSwitchObstacles) {
        block->StartInit(*level);
    }
    if (PlayerInput* input = level->PlayerInput()) {
        for (SliderSwitch* sliderSwitch : _sliderSwitchList) {
            sliderSwitch->StartInitialize(*input);
        }
    }
    if (Slider* slider = level->Slider()) {
        slider->AddObserver(*this);
    }
}

// Starts every pair that passes the check and returns their number. _isMoving is not touched here;
// it is set through SetIsMoving. With a result of 0 no completion follows, so control is not given
// back from here.
int ObstacleManager::MoveValidNodeObstacles(const Camera& mainCamera, NodeObstacleTypes activationType) {
    int moved = 0;
    for (Obstacle* obstacle : _nodeObstacleList) {
        if (!obstacle->CheckMoveValidity(mainCamera, activationType)) {
            continue;
        }
        obstacle->Move(false);
        // Other() needs no null check: CheckMoveValidity has already refused an obstacle without a
        // counterpart.
        obstacle->Other()->Move(true);
        ++moved;
    }
    _obstacleMovedCount = moved;
    _obstacleCompleteCount = 0;
    return moved;
}

// With three pairs moved, the first two calls return early and the third, at 3 of 3, ends this
// world's move.
void ObstacleManager::OnCompleteMove() {
    ++_obstacleCompleteCount;
    if (_obstacleCompleteCount != _obstacleMovedCount) {
        return;
    }
    // Cleared before the other manager is asked, so whichever world finishes second finds the
    // first one no longer moving.
    _isMoving = false;
    _obstacleMovedCount = 0;
    _obstacleCompleteCount = 0;
    // Control comes back once, with the last move of both worlds.
    if (const ObstacleManager* other = OtherManager(); other != nullptr && other->IsMoving()) {
        return;
    }
    GiveControlBack();
}

ObstacleManager* ObstacleManager::OtherManager() const {
    const GameLevelManager* level = _levelManager.Get();
    if (level == nullptr) {
        return nullptr;
    }
    // The managers are told apart by address: if this is the inside one the outside one is taken,
    // otherwise the inside one. A missing manager gives null, which OnCompleteMove treats as
    // nothing to wait for.
    Component* inside = level->InsideObstacleManager();
    Component* other = inside == this ? level->OutsideObstacleManager() : inside;
    return dynamic_cast<ObstacleManager*>(other);
}

// Each step stands alone: without a selected character or its node no nodes are displayed, yet
// swiping still returns.
void ObstacleManager::GiveControlBack() const {
    GameLevelManager* level = _levelManager.Get();
    if (level == nullptr) {
        return;
    }
    MechanicManager* mechanic = level->MechanicManager();
    if (CubeManager* cubes = level->CurrentCubeManager()) {
        const Tako* selected = mechanic != nullptr ? mechanic->SelectedTako() : nullptr;
        if (Node* node = selected != nullptr ? selected->GetCurrentNode() : nullptr) {
            cubes->DisplayPlayerNodes(node);
        }
    }
    if (Slider* slider = level->Slider()) {
        slider->SetCanSwipe(true);
    }
    if (mechanic != nullptr) {
        mechanic->SetTakoSwippable(true);
    }
}

// Switches also update while swiping; this checks them once more at the release, when the view may
// differ from the last swipe update.
void ObstacleManager::OnSnapRelease(MechanicManager& mechanicManager) {
    (void)mechanicManager;
    const GameLevelManager* level = _levelManager.Get();
    const Camera* camera = level != nullptr ? level->MainCamera() : nullptr;
    if (camera == nullptr) {
        return;
    }
    for (SliderSwitch* sliderSwitch : _sliderSwitchList) {
        sliderSwitch->UpdateSwitch(*camera);
    }
}

}  // namespace tako
