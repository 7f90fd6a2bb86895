#include "engine/math/Color.h"

#include <gtest/gtest.h>

namespace engine::math {
namespace {

TEST(Color, ParsesHex) {
    EXPECT_EQ(Color::fromHex("#FF0000"), Color::red);
    EXPECT_EQ(Color::fromHex("#00ff0080")->toColor32(), Color32(0, 255, 0, 128));
    EXPECT_FALSE(Color::fromHex("#12345").has_value());
    EXPECT_FALSE(Color::fromHex("#GG0000").has_value());
}

} // namespace
} // namespace engine::math
