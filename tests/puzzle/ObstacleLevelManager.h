#pragma once

#include "level/GameLevelManager.h"

namespace tako::test {

// A level manager that finds nothing by itself: the tests hand it its members.
class ObstacleLevelManager : public GameLevelManager {
    TAKO_COMPONENT(ObstacleLevelManager, GameLevelManager)

public:
    void Created() override {}
    void Start() override {}
};

}  // namespace tako::test
