#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec2.h"

namespace tako {

// A design tool that scatters the object's children: each switch does its work at the next frame, logs the
// values it chose and clears itself.
// - GenerateNoise fills a PerlinNoiseSize grid (length x width) with Perlin noise at (i / length, j / width).
// - IsRandomisePosition places each child at this object's position + d * s: d the direction (a, 0, b) with a
//   and b picked from the grid, s = Radius * a grid value (IsCircular) or the length of
//   (Length / 2 * a grid value, Width / 2 * a grid value) (IsQuadrilateral).
// - IsRandomiseRot turns each child about its local y to a grid value * 360 degrees, keeping its x and z.
// Grid values are picked at random through the game's seeded random numbers, so a run repeats; a missing grid
// is generated first.
class RandomiseTransform : public Component {
    TAKO_COMPONENT(RandomiseTransform, Component)

public:
    static void Fields(FieldList<RandomiseTransform>& f);

    void Update() override;

    // The grid, row by row (length rows of width values), all in [0, 1].
    const std::vector<float>& Noise() const { return _noise; }
    int NoiseLength() const { return _noiseLength; }
    int NoiseWidth() const { return _noiseWidth; }

    bool GenerateNoise = false;
    Vec2 PerlinNoiseSize{256.0f, 256.0f};
    bool IsRandomisePosition = false;
    bool IsCircular = false;
    float Radius = 2.5f;
    bool IsQuadrilateral = false;
    float Length = 5.0f;
    float Width = 5.0f;
    bool IsRandomiseRot = false;

private:
    // False (with a warning) when PerlinNoiseSize is not at least 1 x 1.
    bool FillNoise();
    // A value of a random grid cell.
    float PickNoise() const;
    void RandomisePositions();
    void RandomiseRotations();

    std::vector<float> _noise;
    int _noiseLength = 0;
    int _noiseWidth = 0;
};

}  // namespace tako
