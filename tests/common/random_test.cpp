/*
 * Tests the seeded generator, the ranged draws built on it, and the float comparison and rounding
 * helpers. The generator has one state for the whole process, so the tests of draws call
 * PUB_SeedRandom first and do not depend on what ran before. Several of them seed twice with the
 * same number: one pass records the expected draws and the other checks a function or a set of
 * threads against them.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <set>
#include <thread>
#include <vector>

#include "common/PUB_Random.h"

namespace {

TEST(Random, SameSeedReplaysTheSameDrawsAndAnotherSeedDoesNot)
{
    PUB_SeedRandom(1234);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) {
        first.push_back(PUB_GetRandWithRange(1, 6));
    }
    PUB_SeedRandom(1234);
    std::vector<int> again;
    for (int i = 0; i < 50; ++i) {
        again.push_back(PUB_GetRandWithRange(1, 6));
    }
    EXPECT_EQ(first, again);
    PUB_SeedRandom(4321);
    std::vector<int> other;
    for (int i = 0; i < 50; ++i) {
        other.push_back(PUB_GetRandWithRange(1, 6));
    }
    EXPECT_NE(first, other);
}

TEST(Random, GeneratorIsTheLibraryFortyEightBitOne)
{
    const long seeds[] = {0, 1, 20240607, -5};
    for (long seed : seeds) {
        srand48(seed);
        PUB_SeedRandom(seed);
        for (int i = 0; i < 20; ++i) {
            // The two generators are drawn in turn, so PUB_Rand must keep a state apart from the
            // library's. If both advanced the same one, each would skip the other's numbers.
            ASSERT_EQ(PUB_Rand(), lrand48()) << "seed " << seed << " draw " << i;
        }
    }
}

TEST(Random, RangesAreInclusiveAtBothEnds)
{
    PUB_SeedRandom(99);
    const struct {
        int min, max;
    } cases[] = {{0, 99}, {1, 6}, {-3, 3}, {5, 5}, {-10, -8}};
    for (const auto& c : cases) {
        std::set<int> seen;
        // The widest range has 100 values, so 5000 draws give about 50 of each; the fixed seed
        // makes the outcome the same on each run.
        for (int i = 0; i < 5000; ++i) {
            int r = PUB_GetRandWithRange(c.min, c.max);
            ASSERT_GE(r, c.min);
            ASSERT_LE(r, c.max);
            seen.insert(r);
        }
        // The set is sorted, so its ends are the smallest and largest draw. Its size shows that no
        // value between is left out: -3..3 must give 7.
        EXPECT_EQ(*seen.begin(), c.min) << c.min << ".." << c.max;
        EXPECT_EQ(*seen.rbegin(), c.max) << c.min << ".." << c.max;
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min + 1);
    }
}

TEST(Random, WholeIntegerRangeDoesNotDivideByZero)
{
    // The span of the whole range wraps to 0: each draw is taken as it is, offset from the minimum.
    PUB_SeedRandom(7);
    std::vector<long> draws;
    for (int i = 0; i < 10; ++i) {
        draws.push_back(PUB_Rand());
    }
    PUB_SeedRandom(7);
    for (long draw : draws) {
        // Added as unsigned because the signed sum could overflow. A draw of 5 gives INT_MIN + 5,
        // and since draws stay below 2^31 the result is always negative.
        EXPECT_EQ(PUB_GetRandWithRange(INT_MIN, INT_MAX),
                  static_cast<int>(static_cast<unsigned int>(INT_MIN) + static_cast<unsigned int>(draw)));
    }
}

TEST(Random, FloatDrawsStayInTheHalfOpenRange)
{
    PUB_SeedRandom(5);
    for (int i = 0; i < 2000; ++i) {
        float r = PUB_GetRandWithRangeFloat(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LT(r, 3.0f);
    }
}

TEST(Random, DrawsFromSeveralThreadsAreTheSeededSequenceWithNoneLostOrRepeated)
{
    const int perThread = 2000, threads = 4;
    PUB_SeedRandom(2024);
    std::vector<long> expected;
    for (int i = 0; i < perThread * threads; ++i) {
        expected.push_back(PUB_Rand());
    }
    PUB_SeedRandom(2024);
    // Sized before the threads start. Each thread appends to its own vector, so PUB_Rand is the
    // one thing they contend for.
    std::vector<std::vector<long>> drawn(threads);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                drawn[static_cast<size_t>(t)].push_back(PUB_Rand());
            }
        });
    }
    for (std::thread& th : pool) {
        th.join();
    }
    std::vector<long> all;
    for (const auto& d : drawn) {
        all.insert(all.end(), d.begin(), d.end());
    }
    // Which thread gets which draw varies from run to run, so the 8000 values are compared sorted.
    // Two threads advancing the same state at once would leave a value twice and another missing.
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
}

TEST(FloatCompare, ToleranceIsFourHundredths)
{
    // Values within the tolerance count as equal, and that also satisfies both orderings: 1.0 is
    // greater or equal to 1.03, but not to 1.05, which is 0.05 away.
    const struct {
        float a, b;
        bool equal, lessOrEqual, greaterOrEqual;
    } cases[] = {
        {1.0f, 1.03f, true, true, true},
        {1.0f, 1.05f, false, true, false},
        {1.05f, 1.0f, false, false, true},
        {-0.5f, -0.47f, true, true, true},
        {0.0f, 0.0f, true, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PUB_FloatEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
        EXPECT_EQ(PUB_FloatLessOrEqual(c.a, c.b), c.lessOrEqual) << c.a << " " << c.b;
        EXPECT_EQ(PUB_FloatGreaterOrEqual(c.a, c.b), c.greaterOrEqual) << c.a << " " << c.b;
    }
}

TEST(Round, HalvesRoundAwayFromZero)
{
    // The negative halves tell this rule from adding 0.5 and taking the floor, which would turn
    // -2.5 into -2; 2.5 tells it from rounding to even, which gives 2.
    const struct {
        double x, rounded;
    } cases[] = {{2.5, 3}, {-2.5, -3}, {2.4, 2}, {-2.4, -2}, {0.0, 0}, {0.5, 1}, {-0.5, -1}, {7.0, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(PUB_round(c.x), c.rounded) << c.x;
    }
}

}  // namespace
