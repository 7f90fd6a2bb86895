#include "engine/math/Rect.h"

#include <gtest/gtest.h>

namespace engine::math {
namespace {

TEST(Rect, ContainsIsHalfOpen) {
    const Rect r{1, 2, 3, 4};
    EXPECT_TRUE(r.contains({1, 2}));
    EXPECT_TRUE(r.contains({3.99f, 5.99f}));
    EXPECT_FALSE(r.contains({4, 3}));
    EXPECT_FALSE(r.contains({2, 6}));
}

} // namespace
} // namespace engine::math
