/*
 * Covers the static Screen values from three sides: the defaults after a reset, the round trip
 * from setter to getter, and the refusal of bad arguments. Screen is used through static calls, so
 * its values outlive a single test, and the fixture resets them on both sides of each one. The
 * refusal test relies on that reset, since it compares against the defaults to show that nothing
 * changed.
 */
#include "engine/device/Screen.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using engine::device::Screen;
using engine::device::ScreenOrientation;
using engine::math::Rect;

class ScreenTest : public ::testing::Test {
protected:
    // The reset before a test drops values left by other code in the process; the one after keeps
    // this test's values from leaking out.
    void SetUp() override { Screen::reset(); }
    void TearDown() override { Screen::reset(); }
};

TEST_F(ScreenTest, HeadlessDefaults) {
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    EXPECT_EQ(Screen::nativeWidth(), 720);
    EXPECT_EQ(Screen::nativeHeight(), 1280);
    EXPECT_FLOAT_EQ(Screen::dpi(), 320.0f);
    EXPECT_EQ(Screen::safeArea(), Rect(0.0f, 0.0f, 720.0f, 1280.0f));
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kSystemSetting);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
}

TEST_F(ScreenTest, ValuesAreSettable) {
    Screen::setSize(1080, 2340);
    // Read before setSafeArea overrides it, so the check sees the area that setSize alone
    // produced.
    EXPECT_EQ(Screen::safeArea(), Rect(0.0f, 0.0f, 1080.0f, 2340.0f)) << "follows the size";
    Screen::setSafeArea({0.0f, 60.0f, 1080.0f, 2200.0f});
    Screen::setNativeSize(1440, 3120);
    // Zero is accepted and reads back as 0, whereas the next test expects a negative dpi to throw.
    Screen::setDpi(0.0f);
    Screen::setSleepTimeout(Screen::kNeverSleep);
    Screen::setOrientation(ScreenOrientation::LandscapeLeft);

    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 2340);
    EXPECT_EQ(Screen::safeArea(), Rect(0.0f, 60.0f, 1080.0f, 2200.0f));
    EXPECT_EQ(Screen::nativeWidth(), 1440);
    EXPECT_EQ(Screen::nativeHeight(), 3120);
    EXPECT_EQ(Screen::dpi(), 0.0f);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kNeverSleep);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
}

TEST_F(ScreenTest, RefusesImpossibleValuesAndKeepsTheOldOnes) {
    // One bad side is enough: the other argument here is a usable 100.
    EXPECT_THROW(Screen::setSize(0, 100), std::invalid_argument);
    EXPECT_THROW(Screen::setSize(100, -1), std::invalid_argument);
    EXPECT_THROW(Screen::setNativeSize(-5, 5), std::invalid_argument);
    EXPECT_THROW(Screen::setDpi(-1.0f), std::invalid_argument);
    EXPECT_THROW(Screen::setSafeArea({0.0f, 0.0f, -1.0f, 10.0f}), std::invalid_argument);
    EXPECT_THROW(Screen::setSleepTimeout(-3), std::invalid_argument);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::nativeWidth(), 720);
    EXPECT_FLOAT_EQ(Screen::dpi(), 320.0f);
    EXPECT_EQ(Screen::safeArea(), Rect(0.0f, 0.0f, 720.0f, 1280.0f));
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kSystemSetting);
}

} // namespace
