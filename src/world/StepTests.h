#pragma once

#include "platform/math/Vec3.h"

namespace tako {

class Node;

// The rules of a single step of the path search, as asked of the world at the moment of the call. The node
// link graph asks them live; the step graph keeps their answers.
namespace StepTests {

// How far the obstacle and seam tests look along a step, and the radius of the obstacle test at its start.
inline constexpr float kStepLength = 10.0f;
inline constexpr float kObstacleRadius = 1.0f;

// The surfaces of the two nodes join: next is not OVERLAP, and both are equal or both among CORNER, WALLX, WALLZ.
bool SurfacesJoin(const Node* current, const Node* next);
// The node lies on the side of its cube's world that the view shows.
bool ShownSide(const Node* next);
// A collider of the mask within the obstacle radius of `from`.
bool ObstacleAt(Vec3 from, int obstacleMask);
// A ray from `from` toward `to`, one step long, hits a collider of the mask.
bool HitAlongStep(Vec3 from, Vec3 to, int mask);

}  // namespace StepTests
}  // namespace tako
