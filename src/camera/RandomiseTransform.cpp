/*
 * Scatters and turns child objects with values drawn from a stored noise grid. Update acts on the
 * three switches, FillNoise builds the grid, and PickNoise supplies values from it to
 * RandomisePositions and RandomiseRotations. Both of these build the grid themselves if it is
 * still empty, and give up if that fails.
 */
#include "camera/RandomiseTransform.h"

#include <cmath>
#include <sstream>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/math/Noise.h"
#include "platform/math/Random.h"
#include "platform/math/Vec3.h"

namespace tako {

void RandomiseTransform::Fields(FieldList<RandomiseTransform>& f) {
    f.Add("GenerateNoise", &RandomiseTransform::GenerateNoise)
        .Add("PerlinNoiseSize", &RandomiseTransform::PerlinNoiseSize)
        .Add("IsRandomisePosition", &RandomiseTransform::IsRandomisePosition)
        .Add("IsCircular", &RandomiseTransform::IsCircular)
        .Add("Radius", &RandomiseTransform::Radius)
        .Add("IsQuadrilateral", &RandomiseTransform::IsQuadrilateral)
        .Add("Length", &RandomiseTransform::Length)
        .Add("Width", &RandomiseTransform::Width)
        .Add("IsRandomiseRot", &RandomiseTransform::IsRandomiseRot);
}

void RandomiseTransform::Update() {
    // The grid comes first, so switches set in the same frame already use the new noise. Each
    // switch is cleared before its work, so a failure warns once and not every frame.
    if (GenerateNoise) {
        GenerateNoise = false;
        FillNoise();
    }
    if (IsRandomisePosition) {
        IsRandomisePosition = false;
        RandomisePositions();
    }
    if (IsRandomiseRot) {
        IsRandomiseRot = false;
        RandomiseRotations();
    }
}

// Sizes are rounded down, so 256.7 counts as 256. The negated comparisons also reject NaN, and
// isfinite rejects infinite sizes. A rejected size leaves the earlier grid untouched.
bool RandomiseTransform::FillNoise() {
    const float length = std::floor(PerlinNoiseSize.x);
    const float width = std::floor(PerlinNoiseSize.y);
    if (!(length >= 1.0f) || !(width >= 1.0f) || !std::isfinite(length * width)) {
        Log::Warning("RandomiseTransform on \"" + Name() + "\": PerlinNoiseSize must be at least 1 x 1");
        return false;
    }
    _noiseLength = static_cast<int>(length);
    _noiseWidth = static_cast<int>(width);
    // Both factors are widened before multiplying, so the cell count is not computed in int, where
    // it could overflow.
    _noise.assign(static_cast<std::size_t>(_noiseLength) * static_cast<std::size_t>(_noiseWidth), 0.0f);
    for (int i = 0; i < _noiseLength; ++i) {
        for (int j = 0; j < _noiseWidth; ++j) {
            // Cells are stored row by row: with a width of 4, cell (2, 3) is at 2 * 4 + 3 = 11.
            // Dividing by the size keeps the coordinates below 1, so a larger grid samples the
            // same patch of noise more finely.
            _noise[static_cast<std::size_t>(i) * static_cast<std::size_t>(_noiseWidth) + static_cast<std::size_t>(j)] =
                PerlinNoise(static_cast<float>(i) / length, static_cast<float>(j) / width);
        }
    }
    Log::Info("RandomiseTransform on \"" + Name() + "\": noise of " + std::to_string(_noiseLength) + " x " +
              std::to_string(_noiseWidth));
    return true;
}

// Needs a filled grid, which both callers make sure of, and relies on Range leaving out its upper
// bound to stay inside it.
float RandomiseTransform::PickNoise() const {
    const int i = Random::Range(0, _noiseLength);
    const int j = Random::Range(0, _noiseWidth);
    return _noise[static_cast<std::size_t>(i) * static_cast<std::size_t>(_noiseWidth) + static_cast<std::size_t>(j)];
}

void RandomiseTransform::RandomisePositions() {
    if (!IsCircular && !IsQuadrilateral) {
        Log::Warning("RandomiseTransform on \"" + Name() + "\": choose IsCircular or IsQuadrilateral");
        return;
    }
    // An existing grid is reused even if PerlinNoiseSize has changed since; the new size takes
    // effect through GenerateNoise.
    if (_noise.empty() && !FillNoise()) {
        return;
    }
    Transform& own = GetTransform();
    for (int c = 0; c < own.ChildCount(); ++c) {
        Transform& child = own.GetChild(c);
        const float a = PickNoise();
        const float b = PickNoise();
        // For a = 0.6 and b = 0.8 the direction is (0.6, 0, 0.8). With Radius 2.5 and a third pick
        // of 0.4 the distance is 1, so the child lands 0.6 along x and 0.8 along z from this
        // object.
        const Vec3 direction = Vec3{a, 0.0f, b}.Normalized();
        // IsCircular wins when both shapes are chosen. In the other case, Length 5 and Width 5
        // with picks 0.6 and 0.8 give (1.5, 2) and a distance of 2.5. The braces fix the order of
        // the two picks, which a repeatable run depends on.
        const float distance = IsCircular ? Radius * PickNoise()
                                          : Vec2{Length / 2.0f * PickNoise(), Width / 2.0f * PickNoise()}.Magnitude();
        child.SetPosition(own.Position() + direction * distance);
        std::ostringstream line;
        line << "RandomiseTransform on \"" << Name() << "\": \"" << child.Name() << "\" at " << child.Position()
             << ", direction " << direction << ", distance " << distance;
        Log::Info(line.str());
    }
}

void RandomiseTransform::RandomiseRotations() {
    if (_noise.empty() && !FillNoise()) {
        return;
    }
    Transform& own = GetTransform();
    for (int c = 0; c < own.ChildCount(); ++c) {
        Transform& child = own.GetChild(c);
        const Vec3 euler = child.LocalEulerAngles();
        // A grid value of 0.25 gives 90 degrees. The turn replaces the old y angle and is not
        // added to it, so repeated runs do not accumulate.
        const float turn = PickNoise() * 360.0f;
        child.SetLocalEulerAngles(Vec3{euler.x, turn, euler.z});
        std::ostringstream line;
        line << "RandomiseTransform on \"" << Name() << "\": \"" << child.Name() << "\" turned to " << turn
             << " degrees";
        Log::Info(line.str());
    }
}

}  // namespace tako
