/*
 * Derives aspect ratio, density and diagonal from the current Screen values on each call, and
 * polls the ratio every frame to raise OnRatioChanged. The density methods build on each other:
 * PxPerCm() and FixedTargetDpi() both start from ResolutionDpi().
 */
#include "CorvaneTools/core/Helpers/Device.h"

#include "engine/device/Screen.h"
#include "engine/reflect/Reflect.h"

#include <cmath>

namespace CorvaneTools::Core::Helpers {

using engine::device::Screen;

namespace {

float screenRatio() {
    // The casts prevent integer division, which would turn 1920 / 1080 into 1.
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

float pixelDiagonal() {
    const auto width = static_cast<float>(Screen::width());
    const auto height = static_cast<float>(Screen::height());
    return std::sqrt(width * width + height * height);
}

} // namespace

CLIMB_REFLECT(Device) {
    type.base<DesignPatterns::SingletonAutoInitialize<Device>>();
}

void Device::onCreate() {
    SingletonAutoInitialize::onCreate();
    // Seeds the ratio so that the first onUpdate() doesn't take the initial 0 for a change.
    ratio = screenRatio();
}

void Device::onUpdate() {
    b_ratio = screenRatio();
    if (b_ratio != ratio) {
        // Stored before the invocation, so handlers calling Ratio() get the new value.
        ratio = b_ratio;
        OnRatioChanged.invoke();
    }
}

float Device::ResolutionDownScale() {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::nativeWidth());
}

float Device::ResolutionDpi() {
    // A 480 dpi display rendered 1080 wide on 1440 native pixels gives 480 * 0.75 = 360.
    const float dpi = Screen::dpi() > 0.0f ? Screen::dpi() : fallbackDpi;
    return dpi * ResolutionDownScale();
}

float Device::PxPerCm() {
    return ResolutionDpi() / inchToCm;
}

float Device::FixedTargetDpi() {
    return ResolutionDpi() / kFixedDpiScalingFactor;
}

float Device::DeviceDiagonal() {
    return pixelDiagonal();
}

bool Device::IsPhone() {
    return pixelDiagonal() * ResolutionDpi() > minTabletDiagonal;
}

} // namespace CorvaneTools::Core::Helpers
