/*
 * Exercises a move-only-style hand-over of callables, using a shared_ptr's use count to see when
 * captures are created, moved and destroyed.
 */
#include "engine/tween/InplaceFunction.h"

#include <gtest/gtest.h>
#include <memory>

namespace engine::tween {
namespace {

TEST(InplaceFunctionTest, StoresCapturesInlineAndMovesThem) {
    auto shared = std::make_shared<int>(0);
    InplaceFunction<int(int)> f = [shared, offset = 5](int v) {
        return v + offset + *shared;
    };
    ASSERT_TRUE(f);
    EXPECT_EQ(f(1), 6);
    // One owner is the local, the other the capture; the temporary lambda has already released its
    // share.
    EXPECT_EQ(shared.use_count(), 2);

    InplaceFunction<int(int)> moved = std::move(f);
    EXPECT_FALSE(f); // NOLINT(bugprone-use-after-move): moved-from is empty by contract
    EXPECT_EQ(moved(2), 7);
    // Still 2, so the move left no second copy of the capture behind in f.
    EXPECT_EQ(shared.use_count(), 2);

    moved = [](int v) {
        return v * 2;
    };
    EXPECT_EQ(shared.use_count(), 1); // replacing destroys the old captures
    EXPECT_EQ(moved(4), 8);
    moved = nullptr;
    EXPECT_FALSE(moved);
}

// The count must persist between calls, which a copy made for each call would lose.
TEST(InplaceFunctionTest, MutableStateLivesInTheFunction) {
    InplaceFunction<int()> counter = [n = 0]() mutable {
        return ++n;
    };
    counter();
    EXPECT_EQ(counter(), 2);
}

TEST(InplaceFunctionTest, NullFunctionPointerStaysEmpty) {
    // A null pointer has a callable type, so it needs its own check to count as empty.
    int (*nothing)() = nullptr;
    InplaceFunction<int()> f = nothing;
    EXPECT_FALSE(f);
}

TEST(InplaceFunctionTest, DestructionReleasesCaptures) {
    auto shared = std::make_shared<int>(0);
    {
        InplaceFunction<void()> f = [shared] {
        };
        EXPECT_EQ(shared.use_count(), 2);
    }
    EXPECT_EQ(shared.use_count(), 1);
}

} // namespace
} // namespace engine::tween
