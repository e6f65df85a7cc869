#pragma once

#include <vector>

#include "level/GameLevelManager.h"
#include "level/IObstacleEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "player/ISnapObserver.h"

namespace tako {

class Obstacle;
class SliderSwitch;
class SliderSwitchObstacle;

// One per world, on "MapManager/<World>Map/ObstacleManager": holds that world's obstacles as descendants,
// initialises them, passes the view's snap release to the slider switches and counts the node obstacles of a
// move. Swiping (of the view and of the characters) is given back when the last move of both worlds has ended.
class ObstacleManager : public Component, public IEventObstacleManager, public ISnapObserver {
    TAKO_COMPONENT(ObstacleManager, Component)

public:
    // Gathers the obstacles below and finds the level manager.
    void Created() override;
    // Initialises the switches and their blocks and listens to the view's snaps.
    void Start() override;

    // A primary half has ended; the last one of the move (of both worlds) gives control back.
    void OnCompleteMove();

    // --- ISnapObserver ---
    void OnSnapEnter(MechanicManager& mechanicManager) override { (void)mechanicManager; }
    void OnSnapping(MechanicManager& mechanicManager) override { (void)mechanicManager; }
    void OnSnapRelease(MechanicManager& mechanicManager) override;

    // --- IEventObstacleManager ---
    bool IsMoving() const override { return _isMoving; }
    void SetIsMoving(bool moving) override { _isMoving = moving; }
    int MoveValidNodeObstacles(const Camera& mainCamera, NodeObstacleTypes activationType) override;
    std::vector<IEventCageObstacle*> CageObstacles() override { return _cageObstacles; }

    int ObstacleMovedCount() const { return _obstacleMovedCount; }
    void SetObstacleMovedCount(int count) { _obstacleMovedCount = count; }
    int ObstacleCompleteCount() const { return _obstacleCompleteCount; }
    const std::vector<Obstacle*>& NodeObstacleList() const { return _nodeObstacleList; }
    const std::vector<SliderSwitch*>& SliderSwitchList() const { return _sliderSwitchList; }
    const std::vector<SliderSwitchObstacle*>& SliderSwitchObstacles() const { return _sliderSwitchObstacles; }

    // Gathers the obstacles below again (for code that builds a level by hand).
    void Gather();
    void SetLevelManager(GameLevelManager* levelManager) { _levelManager = levelManager; }

private:
    // The other world's manager, or null.
    ObstacleManager* OtherManager() const;
    // Shows the selected character's reachable nodes and turns swiping back on.
    void GiveControlBack() const;

    std::vector<IEventCageObstacle*> _cageObstacles;
    std::vector<SliderSwitchObstacle*> _sliderSwitchObstacles;
    std::vector<SliderSwitch*> _sliderSwitchList;
    std::vector<Obstacle*> _nodeObstacleList;
    int _obstacleMovedCount = 0;
    int _obstacleCompleteCount = 0;
    bool _isMoving = false;
    Ref<GameLevelManager> _levelManager;
};

}  // namespace tako
