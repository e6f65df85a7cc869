/*
 * Decides whether two save records hold the same data, so that a round trip through a text or
 * binary form can be checked. Id and type are compared first, then the keys and values of each
 * dictionary. Float-based values go through SameFloat, because the plain == of the other
 * dictionaries would call NaN different from itself.
 */
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "save/SavedData.h"

namespace tako::fuzzing {

inline bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    // 0.0f == -0.0f is true, but their bits are 0x00000000 and 0x80000000, so a sign lost on the
    // way counts as a difference.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Field by field; floats bit for bit, any NaN equal to any NaN.
inline bool SameRecord(const Ostrel::SceneManagement::SavedData& a, const Ostrel::SceneManagement::SavedData& b) {
    if (a.Id != b.Id || a.PersistType != b.PersistType) return false;
    if (a.IntegerDictionary.GetKeys() != b.IntegerDictionary.GetKeys() ||
        a.IntegerDictionary.GetValues() != b.IntegerDictionary.GetValues())
        return false;
    if (a.BooleanDictionary.GetKeys() != b.BooleanDictionary.GetKeys() ||
        a.BooleanDictionary.GetValues() != b.BooleanDictionary.GetValues())
        return false;
    if (a.StringDictionary.GetKeys() != b.StringDictionary.GetKeys() ||
        a.StringDictionary.GetValues() != b.StringDictionary.GetValues())
        return false;
    if (a.FloatDictionary.GetKeys() != b.FloatDictionary.GetKeys() ||
        a.Vector3Dictionary.GetKeys() != b.Vector3Dictionary.GetKeys())
        return false;
    // Keys are known to be equal here, so the count of one record serves both and index i belongs
    // to the same key in each.
    for (int i = 0; i < a.FloatDictionary.Count(); ++i)
        if (!SameFloat(a.FloatDictionary.GetValues()[i], b.FloatDictionary.GetValues()[i])) return false;
    for (int i = 0; i < a.Vector3Dictionary.Count(); ++i) {
        const Vec3 u = a.Vector3Dictionary.GetValues()[i];
        const Vec3 v = b.Vector3Dictionary.GetValues()[i];
        if (!SameFloat(u.x, v.x) || !SameFloat(u.y, v.y) || !SameFloat(u.z, v.z)) return false;
    }
    return true;
}

}  // namespace tako::fuzzing
