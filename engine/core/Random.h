#pragma once
// The game's one seeded random source.
#include <cstdint>
#include <random>

namespace drift {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value();
    static std::mt19937_64& Engine();
};

} // namespace drift
