/*
 * Exercises the ListX helpers: shuffling, random picks, adding and removing by equality, and first
 * and last access. Seeded calls are checked by replay and against fixed results. Unseeded picks
 * are made repeatable by seeding the shared random source, which outlives a test and so must get
 * its default seed back afterwards. Where a picked value is compared with a position, the input
 * comes from iota, in which each entry equals its index.
 */
#include "CorvaneTools/core/Extensions/ListX.h"

#include "engine/math/Random.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using CorvaneTools::Core::Extensions::ListX;

// Entry i holds the value i, so iota(4) gives 0, 1, 2, 3. The count must not be negative, since
// the cast would turn it into a huge size.
std::vector<int> iota(int count) {
    std::vector<int> values(static_cast<std::size_t>(count));
    std::iota(values.begin(), values.end(), 0);
    return values;
}

TEST(ListXTest, SeededShuffleReplaysAndPermutes) {
    const std::vector<int> original = iota(12);
    std::vector<std::vector<int>> orders;
    for (int seed : {0, 1, 2, 42, -7}) {
        std::vector<int> first = original;
        std::vector<int> second = original;
        ListX::Shuffle(first, seed);
        ListX::Shuffle(second, seed);
        EXPECT_EQ(first, second) << "seed " << seed;
        EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), original.begin()));
        orders.push_back(first);
    }
    // unique drops only neighbouring duplicates, so equal orders have to be sorted next to each
    // other first. It returns the old end when nothing was dropped.
    std::sort(orders.begin(), orders.end());
    EXPECT_EQ(std::unique(orders.begin(), orders.end()), orders.end())
        << "different seeds gave the same order";
}

// Orders built on seeds (levels, picks) must not change between versions.
TEST(ListXTest, SeededResultsAreStable) {
    std::vector<int> values = iota(8);
    ListX::Shuffle(values, 2024);
    EXPECT_EQ(values, (std::vector<int>{5, 7, 3, 6, 0, 4, 2, 1}));
    EXPECT_EQ(ListX::RandomIndex(iota(10), 7), 4);
    // Seed 23 on ten entries means position 3 of the order shuffled with seed 2, as 23 / 10 = 2
    // and 23 % 10 = 3.
    EXPECT_EQ(ListX::ShuffleRandomItem(iota(10), 23), 9);
}

TEST(ListXTest, UnseededShuffleKeepsTheEntries) {
    std::vector<std::string> values = {"a", "b", "c", "d", "e"};
    ListX::Shuffle(values);
    std::vector<std::string> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST(ListXTest, ShuffleRandomItemWalksEachOrderOnce) {
    for (int count : {1, 2, 5, 9}) {
        const std::vector<int> list = iota(count);
        for (int round = 0; round < 3; ++round) {
            std::vector<int> seen;
            // The seeds of one round share the same quotient and so the same order. With count 5,
            // round 1 covers seeds 5 to 9: all divide to 1, and their remainders 0 to 4 visit each
            // position once.
            for (int seed = round * count; seed < (round + 1) * count; ++seed) {
                seen.push_back(ListX::ShuffleRandomItem(list, seed));
            }
            std::sort(seen.begin(), seen.end());
            EXPECT_EQ(seen, list) << "count " << count << ", seeds from " << round * count;
        }
        EXPECT_EQ(list, iota(count)) << "the list itself is not shuffled";
    }
}

TEST(ListXTest, ShuffleRandomItemPicksFromTheSeedsOrder) {
    const std::vector<int> list = iota(6);
    std::vector<int> order = list;
    ListX::Shuffle(order, 13 / 6);
    // 13 / 6 = 2 names the shuffle seed and 13 % 6 = 1 the position, so the second entry of that
    // order is expected.
    EXPECT_EQ(ListX::ShuffleRandomItem(list, 13), order[13 % 6]);
}

TEST(ListXTest, RandomPicksOfAnEmptyListThrowTheSameMessage) {
    std::vector<int> empty;
    const std::function<void()> calls[] = {
        [&] { ListX::RandomIndex(empty); },          [&] { ListX::RandomIndex(empty, 3); },
        [&] { ListX::RandomItem(empty); },           [&] { ListX::RandomItem(empty, 3); },
        [&] { ListX::ShuffleRandomItem(empty, 3); },
    };
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        try {
            calls[i]();
            // Reached only when the call returned normally; without it a call that fails to throw
            // would pass unnoticed.
            ADD_FAILURE() << "call " << i << " did not throw";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Can't get a random item from an empty list !") << "call " << i;
        }
    }
}

TEST(ListXTest, RandomIndexDrawsInRange) {
    const std::vector<int> list = iota(4);
    std::vector<int> hits(4, 0);
    for (int seed = 0; seed < 200; ++seed) {
        const int index = ListX::RandomIndex(list, seed);
        // These are ASSERTs because index is used as a subscript just below.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 4);
        ++hits[static_cast<std::size_t>(index)];
        EXPECT_EQ(ListX::RandomIndex(list, seed), index) << "seeded picks replay";
        EXPECT_EQ(ListX::RandomItem(list, seed), list[static_cast<std::size_t>(index)]);
    }
    EXPECT_EQ(std::count(hits.begin(), hits.end(), 0), 0) << "some position never drawn";
}

TEST(ListXTest, UnseededPicksComeFromTheSharedSource) {
    const std::vector<int> list = iota(1000);
    engine::math::Random::seedShared(99u);
    const int first = ListX::RandomIndex(list);
    const int second = ListX::RandomItem(list);
    engine::math::Random::seedShared(99u);
    EXPECT_EQ(ListX::RandomIndex(list), first);
    // The replay asks for an index where the first run asked for an item. Both use one draw in the
    // same way, and in this list value and index are equal.
    EXPECT_EQ(ListX::RandomIndex(list), second);
    engine::math::Random::seedShared(engine::math::Random::kDefaultSeed);
}

TEST(ListXTest, AddsAndRemovesByEquality) {
    std::vector<int> list = {1, 2, 3, 2};
    ListX::AddIfNotContains(list, 2);
    ListX::AddIfNotContains(list, 4);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 2, 4}));
    // The first 5 is added before the second is looked up, so the repeated entry goes in once.
    ListX::AddIfNotContains(list, std::vector<int>{5, 1, 5});
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 2, 4, 5}));

    ListX::RemoveIfContains(list, 2);
    EXPECT_EQ(list, (std::vector<int>{1, 3, 2, 4, 5})) << "only the first equal entry goes";
    ListX::RemoveIfContains(list, 9);
    // One 2 is left at this point, so the first 2 removes it and the second finds nothing.
    ListX::RemoveIfContains(list, std::vector<int>{2, 2, 5});
    EXPECT_EQ(list, (std::vector<int>{1, 3, 4}));
}

TEST(ListXTest, AddsListsToAListOfLists) {
    std::vector<std::vector<int>> lists;
    // Here a vector of int is a single entry of the outer list, so the call must not be taken as
    // the one that adds several entries.
    ListX::AddIfNotContains(lists, std::vector<int>{1, 2});
    ListX::AddIfNotContains(lists, std::vector<int>{1, 2});
    EXPECT_EQ(lists.size(), 1u);
}

TEST(ListXTest, FirstAndLastItems) {
    std::vector<std::string> list = {"a", "b", "c"};
    EXPECT_EQ(ListX::FirstItem(list), "a");
    EXPECT_EQ(ListX::LastItem(list), "c");
    // LastItem returns a reference into the list, so the assignment changes the list itself.
    ListX::LastItem(list) = "z";
    EXPECT_EQ(list.back(), "z");
    std::vector<std::string> empty;
    EXPECT_THROW(ListX::FirstItem(empty), std::out_of_range);
    EXPECT_THROW(ListX::LastItem(empty), std::out_of_range);
}

} // namespace
