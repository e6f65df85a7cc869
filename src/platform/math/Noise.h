#pragma once

namespace tako {

// Classic two-dimensional Perlin noise, mapped to [0, 1]: 0.5 at whole-numbered points, smooth in between.
// The same point always gives the same value.
float PerlinNoise(float x, float y);

}  // namespace tako
