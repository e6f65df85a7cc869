#pragma once

#include <vector>

namespace tako {

// How a curve moves from one key to the next; stored on the key that starts the segment.
enum class KeyInterpolation {
    Hermite,   // cubic Hermite through the two keys with the start key's OutTangent and the end key's InTangent
    Linear,    // straight line between the two values
    Constant,  // holds the start key's value until the next key
};

struct Keyframe {
    float Time = 0.0f;
    float Value = 0.0f;
    float InTangent = 0.0f;   // slope (value per second) arriving at this key
    float OutTangent = 0.0f;  // slope leaving this key
    KeyInterpolation Interpolation = KeyInterpolation::Hermite;

    bool operator==(const Keyframe&) const = default;
};

// A keyframed float curve. Keys are kept sorted by time (keys with equal times keep their insertion order).
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    // One key: the same value everywhere.
    static Curve Constant(float value);
    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static Curve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends; over 0..1 from 0 to 1 it is 3t^2 - 2t^3.
    static Curve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // The value at t, with t clamped to the key range. No keys: 0.
    float Evaluate(float t) const;

    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }
    // Time of the first and last key (0 without keys).
    float StartTime() const;
    float EndTime() const;

    bool operator==(const Curve&) const = default;

private:
    std::vector<Keyframe> _keys;
};

}  // namespace tako
