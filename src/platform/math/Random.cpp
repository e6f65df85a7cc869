/*
 * Produces repeatable pseudo-random numbers. The static methods draw from one shared generator, so
 * each draw shifts what later callers get, until InitState replaces it.
 */
#include "platform/math/Random.h"

namespace tako {

namespace {
Random::Generator& Shared() {
    static Random::Generator generator;
    return generator;
}
}  // namespace

// The increment must be odd for the state to reach its full period.
Random::Generator::Generator(std::uint64_t seed) : _increment((seed << 1u) | 1u) {
    Next();
    _state += seed;
    Next();
}

std::uint32_t Random::Generator::Next() {
    std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _increment;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right; the mask keeps the left shift below 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Generator::NextFloat01() {
    // 24 random bits over 2^24 - 1 so that both ends can occur.
    return static_cast<float>(Next() >> 8u) / static_cast<float>((1u << 24u) - 1u);
}

void Random::InitState(std::uint64_t seed) { Shared() = Generator(seed); }

float Random::Value() { return Shared().NextFloat01(); }

float Random::Range(float min, float max) { return min + (max - min) * Shared().NextFloat01(); }

int Random::Range(int min, int max) {
    // Takes no draw, so the sequence stays put.
    if (max <= min) return min;
    // Widened first, since max - min can overflow int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps the distribution even for spans that do not divide 2^32.
    std::uint64_t limit = (std::uint64_t{1} << 32u) - ((std::uint64_t{1} << 32u) % span);
    // For span 10 the limit is 4294967290, so the top six values are redrawn.
    std::uint64_t draw = 0;
    do {
        draw = Shared().Next();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

}  // namespace tako
