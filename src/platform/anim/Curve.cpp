/*
 * Stores a float curve as time-sorted keys and samples it. The constructor and AddKey keep the
 * order that Evaluate's binary search relies on. Evaluate clamps outside the key range, otherwise
 * finds the two keys around t and blends them by the mode stored on the earlier one.
 */
#include "platform/anim/Curve.h"

#include <algorithm>

namespace tako {

Curve::Curve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
}

Curve Curve::Constant(float value) { return Curve({Keyframe{0.0f, value, 0.0f, 0.0f, KeyInterpolation::Constant}}); }

Curve Curve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return Curve({Keyframe{timeStart, valueStart, 0.0f, 0.0f, KeyInterpolation::Linear},
                  Keyframe{timeEnd, valueEnd, 0.0f, 0.0f, KeyInterpolation::Linear}});
}

Curve Curve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return Curve({Keyframe{timeStart, valueStart, 0.0f, 0.0f, KeyInterpolation::Hermite},
                  Keyframe{timeEnd, valueEnd, 0.0f, 0.0f, KeyInterpolation::Hermite}});
}

void Curve::AddKey(const Keyframe& key) {
    // upper_bound lands after keys of equal time, so a later insertion stays later, as with the
    // stable sort in the constructor. Two keys at one inner time form a step: at exactly that time
    // Evaluate starts from the later key.
    auto at = std::upper_bound(_keys.begin(), _keys.end(), key.Time,
                               [](float t, const Keyframe& k) { return t < k.Time; });
    _keys.insert(at, key);
}

float Curve::StartTime() const { return _keys.empty() ? 0.0f : _keys.front().Time; }
float Curve::EndTime() const { return _keys.empty() ? 0.0f : _keys.back().Time; }

float Curve::Evaluate(float t) const {
    if (_keys.empty()) return 0.0f;
    const Keyframe& first = _keys.front();
    const Keyframe& last = _keys.back();
    // The negated test also sends NaN to the first key.
    if (!(t > first.Time)) return first.Value;
    if (t >= last.Time) return last.Value;

    // First key strictly after t; its predecessor starts the segment (first.Time < t < last.Time here).
    auto next = std::upper_bound(_keys.begin(), _keys.end(), t,
                                 [](float time, const Keyframe& k) { return time < k.Time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float span = k1.Time - k0.Time;
    if (span <= 0.0f) return k1.Value;
    const float s = (t - k0.Time) / span;

    switch (k0.Interpolation) {
        case KeyInterpolation::Constant:
            return k0.Value;
        case KeyInterpolation::Linear:
            return k0.Value + (k1.Value - k0.Value) * s;
        case KeyInterpolation::Hermite:
            break;
    }
    // Cubic Hermite weights. Tangents are slopes per unit of time while s runs 0 to 1, hence the
    // factor span. EaseInOut from (0, 0) to (1, 1) at t = 0.25 gives h01 = -0.03125 + 0.1875 =
    // 0.15625, which is the result since the other terms are zero.
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.Value + h10 * span * k0.OutTangent + h01 * k1.Value + h11 * span * k1.InTangent;
}

}  // namespace tako
