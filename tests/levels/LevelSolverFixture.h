#pragma once

#include <gtest/gtest.h>

#include "LevelSolver.h"

namespace tako::levelc::test {

// Levels played headless from the real content folder (its prefabs, animators, build list): for LevelPlay and
// the solver, with compiled level texts or the shipped scenes.
class SolverContent : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace tako::levelc::test
