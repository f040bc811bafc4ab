// One run, one state: class-wide values and the seeded random source start over with
// every new runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/engine.h"

using namespace engine;

namespace {

// Creates one runtime after another in the same process and checks that nothing carries over:
// class-wide values return to their initial values, the captured log is empty, and the random
// sequence follows from the seed alone. Counted holds such values as static members, which would
// otherwise last as long as the process. The range tests draw many numbers under one runtime and
// check the bounds.
struct Counted {
    static inline ClassState<int> levelCompleteCounter{0};
    static inline ClassState<bool> isGrenadeMediBuy{false};
    static inline ClassState<std::string> lastScene{"Splash"};
    static inline ClassState<Counted*> instance{nullptr};
};

TEST(RunState, ANewRunResetsClassWideValues) {
    {
        Runtime rt;
        Counted::levelCompleteCounter += 3;
        Counted::levelCompleteCounter++;
        Counted::isGrenadeMediBuy = true;
        Counted::lastScene = "Level4";
        // Static, so that the stored pointer still refers to a live object after this block ends.
        static Counted one;
        Counted::instance = &one;
        EXPECT_EQ(Counted::levelCompleteCounter.get(), 4);
        Log::Info("a line of the first run");
    }
    Runtime rt;
    EXPECT_TRUE(Log::Captured().empty()) << "the captured log starts empty with every run";
    EXPECT_EQ(Counted::levelCompleteCounter.get(), 0);
    EXPECT_FALSE(Counted::isGrenadeMediBuy.get());
    EXPECT_EQ(Counted::lastScene.get(), "Splash");
    EXPECT_EQ(Counted::instance.get(), nullptr);
}

// Makes a runtime per call, so the draws start from the seed instead of from where an earlier run
// stopped.
std::vector<std::uint32_t> Draws(std::uint64_t seed, int n) {
    Runtime rt(RuntimeOptions{.seed = seed, .clock = nullptr, .buildList = {}});
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::NextUInt());
    return out;
}

TEST(RunState, SameSeedSameSequenceAcrossRuns) {
    auto a = Draws(7, 32);
    auto b = Draws(7, 32);
    auto c = Draws(8, 32);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // A run that consumed numbers does not shift the next run's sequence.
    {
        Runtime rt(RuntimeOptions{.seed = 7, .clock = nullptr, .buildList = {}});
        for (int i = 0; i < 1000; ++i) Random::value();
    }
    EXPECT_EQ(Draws(7, 32), a);
}

TEST(RunState, RangeBounds) {
    Runtime rt;
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        // The possible values 0, 1 and 2 must all turn up in the 20000 draws, which the size of
        // seen checks at the end.
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "Range(int, int) excludes the upper bound";
        seen.insert(v);
        int n = Random::Range(-5, -2);
        ASSERT_GE(n, -5);
        ASSERT_LE(n, -3);
        float f = Random::Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(Random::Range(4, 4), 4) << "an empty range gives its minimum";
    EXPECT_EQ(Random::Range(9, 2), 9);
    EXPECT_FLOAT_EQ(Random::Range(2.0f, 2.0f), 2.0f) << "Range(float, float) includes the upper bound";
    // Across the full int span nothing overflows.
    for (int i = 0; i < 1000; ++i) {
        // The distance between these bounds is 2^32 - 1, which does not fit in an int, so a plain
        // int difference would overflow.
        int w = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(w, std::numeric_limits<int>::max());
    }
}

TEST(RunState, FloatRangeReachesTheTopOfItsSpan) {
    Runtime rt(RuntimeOptions{.seed = 99, .clock = nullptr, .buildList = {}});
    float highest = 0;
    // With even draws about ten of the 100000 lie above 0.9999, and the fixed seed makes the
    // result repeatable.
    for (int i = 0; i < 100000; ++i) highest = std::max(highest, Random::Range(0.0f, 1.0f));
    EXPECT_GT(highest, 0.9999f);
}

}  // namespace
