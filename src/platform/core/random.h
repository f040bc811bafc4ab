// The one seeded source of randomness for the whole engine. Its generator (PCG32) and its
// mapping to ranges are our own, so the same seed gives the same sequence on any machine
// and any standard library.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);  // min when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static std::uint32_t NextUInt();
};

}  // namespace engine
