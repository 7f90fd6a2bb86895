/*
 * Holds the screen's values in one static struct that the setters write and the getters read back;
 * nothing is pushed to the display from here. Setters that check their input do so before the
 * first write, so a throw leaves the earlier values intact. Order matters for the safe area:
 * setSize overwrites it, so setSafeArea has to come after.
 */
#include "engine/device/Screen.h"

#include <stdexcept>
#include <string>

namespace engine::device {

namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    int nativeWidth = Screen::kDefaultWidth;
    int nativeHeight = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
    math::Rect safeArea{0.0f, 0.0f, static_cast<float>(Screen::kDefaultWidth),
                        static_cast<float>(Screen::kDefaultHeight)};
    int sleepTimeout = Screen::kSystemSetting;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};

ScreenState& state() {
    static ScreenState instance;
    return instance;
}

// Zero is refused too; the first argument only names the size in the message, so window and native
// sizes share the check.
void checkSize(const char* what, int width, int height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument(std::string(what) + " must be positive, got " +
                                    std::to_string(width) + " x " + std::to_string(height));
    }
}

} // namespace

int Screen::width() {
    return state().width;
}
int Screen::height() {
    return state().height;
}

void Screen::setSize(int width, int height) {
    checkSize("screen size", width, height);
    state().width = width;
    state().height = height;
    state().safeArea =
        math::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}

int Screen::nativeWidth() {
    return state().nativeWidth;
}
int Screen::nativeHeight() {
    return state().nativeHeight;
}

void Screen::setNativeSize(int width, int height) {
    checkSize("native screen size", width, height);
    state().nativeWidth = width;
    state().nativeHeight = height;
}

float Screen::dpi() {
    return state().dpi;
}

void Screen::setDpi(float dpi) {
    // Written as a negated >= so that NaN, which fails the comparison, is refused along with
    // negatives.
    if (!(dpi >= 0.0f)) {
        throw std::invalid_argument("screen dpi must be 0 (unknown) or positive, got " +
                                    std::to_string(dpi));
    }
    state().dpi = dpi;
}

math::Rect Screen::safeArea() {
    return state().safeArea;
}

void Screen::setSafeArea(math::Rect area) {
    // The same negated form rejects NaN sizes. Zero passes, so an empty area is valid.
    if (!(area.width >= 0.0f && area.height >= 0.0f)) {
        throw std::invalid_argument("safe area size must not be negative");
    }
    state().safeArea = area;
}

int Screen::sleepTimeout() {
    return state().sleepTimeout;
}

void Screen::setSleepTimeout(int timeout) {
    // -2 and -1 are the named settings and 0 upward are seconds, so one lower bound covers them
    // all: -3 throws.
    if (timeout < kSystemSetting) {
        throw std::invalid_argument(
            "sleep timeout must be seconds, kNeverSleep or kSystemSetting, got " +
            std::to_string(timeout));
    }
    state().sleepTimeout = timeout;
}

ScreenOrientation Screen::orientation() {
    return state().orientation;
}
void Screen::setOrientation(ScreenOrientation orientation) {
    state().orientation = orientation;
}

void Screen::reset() {
    // Assigning a fresh struct brings back the member initializers, so a field added there is
    // reset without a change here.
    state() = ScreenState{};
}

} // namespace engine::device
