/*
 * One shared 64-bit state feeds the 32-bit draws, and both the integer and float mappings take
 * theirs from it, so drawing in a different order changes the numbers that follow.
 */
#include "platform/core/random.h"

#include "platform/core/class_state.h"

namespace engine {
namespace {
struct Pcg32 {
    std::uint64_t state = 0x853c49e6748fea9bULL;
    std::uint64_t inc = 0xda3e39cb94b95bdbULL;
    std::uint32_t Next() {
        std::uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
    }
    void Seed(std::uint64_t seed) {
        state = 0;
        // The step needs an odd increment to run through all 2^64 states, hence the final 1 bit.
        inc = (0xda3e39cb94b95bdbULL << 1u) | 1u;
        Next();
        state += seed;
        Next();
    }
};
Pcg32 MakeDefault() {
    Pcg32 p;
    p.Seed(12345);
    return p;
}
ClassState<Pcg32> gen{MakeDefault()};
}  // namespace

void Random::InitState(std::uint64_t seed) { gen.get().Seed(seed); }
std::uint32_t Random::NextUInt() { return gen.get().Next(); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened first, as hi - lo can overflow int. For Range(0, 10) a draw of 2147483648 gives 5.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // Multiply-shift keeps the mapping free of the modulo bias of small spans.
    auto r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(lo + static_cast<std::int64_t>(r));
}

// The highest draw gives exactly 1.
float Random::value() { return static_cast<float>(NextUInt() / 4294967295.0); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace engine
