#pragma once

#include <cstdint>

namespace tako {

// The game's shared random numbers: one generator for the process, seeded at start (the headless runner's
// --seed), so that runs repeat exactly. Not for anything that needs secrecy.
class Random {
public:
    static void InitState(std::uint64_t seed);
    // Uniform in [0, 1].
    static float Value();
    // Floats: uniform in [min, max]. Ints: uniform in [min, max) (min when max <= min).
    static float Range(float min, float max);
    static int Range(int min, int max);

    // The raw generator (PCG32), also usable as a private stream.
    class Generator {
    public:
        explicit Generator(std::uint64_t seed = 0x853c49e6748fea9bULL);
        std::uint32_t Next();
        float NextFloat01();  // [0, 1]

    private:
        std::uint64_t _state = 0;
        std::uint64_t _increment = 0;
    };
};

}  // namespace tako
