/*
 * Shifts glm's Perlin noise from about [-1, 1], clamping any overshoot.
 */
#include "platform/math/Noise.h"

#include <glm/gtc/noise.hpp>
#include <glm/vec2.hpp>

#include "platform/math/MathUtil.h"

namespace tako {

float PerlinNoise(float x, float y) { return Clamp01(0.5f + 0.5f * glm::perlin(glm::vec2(x, y))); }

}  // namespace tako
