#include "engine/core/Random.h"

#include <chrono>
#include <limits>

namespace drift {
namespace {

std::mt19937_64& Generator() {
    // Unseeded runs differ from each other; tests and replays call Seed.
    static std::mt19937_64 engine{[] {
        std::random_device device;
        const auto now = static_cast<std::uint64_t>(
            std::chrono::steady_clock::now().time_since_epoch().count());
        return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^ now;
    }()};
    return engine;
}

// Uniform in [0, span) without modulo bias. Written out rather than taken from
// std::uniform_int_distribution so a seed gives the same numbers with any standard library.
std::uint64_t Below(std::uint64_t span) {
    std::mt19937_64& g = Generator();
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                std::numeric_limits<std::uint64_t>::max() % span;
    std::uint64_t x;
    do {
        x = g();
    } while (x >= limit);
    return x % span;
}

constexpr std::uint64_t kFloatSteps = 1ull << 24;

} // namespace

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Below(span)));
}

float Random::Range(float min, float max) {
    // 2^24 + 1 evenly spaced steps so that both ends can come out, as the range promises.
    const double t = static_cast<double>(Below(kFloatSteps + 1)) / static_cast<double>(kFloatSteps);
    return static_cast<float>(min + (static_cast<double>(max) - min) * t);
}

float Random::Value() { return Range(0.0f, 1.0f); }

std::mt19937_64& Random::Engine() { return Generator(); }

} // namespace drift
