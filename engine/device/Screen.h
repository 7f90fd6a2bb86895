#pragma once

#include "engine/device/ScreenOrientation.h"
#include "engine/math/Rect.h"

namespace engine::device {

// The screen the game draws to, in pixels. The backend sets the values; headless runs and
// tests set them by hand. Static; main thread only. Headless default: 720 x 1280 portrait at
// 320 dpi, safe area = the whole screen.
class Screen {
public:
    // Values for setSleepTimeout besides a number of seconds.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;
    static constexpr float kDefaultDpi = 320.0f;

    static int width();
    static int height();
    // Sizes must be positive (std::invalid_argument otherwise). Also resets the safe area to
    // the whole screen; set a smaller one afterwards.
    static void setSize(int width, int height);

    // Resolution of the display itself (the window may be smaller).
    static int nativeWidth();
    static int nativeHeight();
    static void setNativeSize(int width, int height);

    // Dots per inch; 0 when the platform does not know.
    static float dpi();
    static void setDpi(float dpi);

    // The part of the screen not covered by notches, rounded corners or system bars,
    // origin bottom-left.
    static math::Rect safeArea();
    static void setSafeArea(math::Rect area);

    // Seconds of inactivity before the display dims, or kNeverSleep / kSystemSetting.
    static int sleepTimeout();
    static void setSleepTimeout(int timeout);

    static ScreenOrientation orientation();
    static void setOrientation(ScreenOrientation orientation);

    // Back to the headless defaults.
    static void reset();
};

} // namespace engine::device
