#pragma once

#include "CorvaneTools/core/Attributes/ScriptExecutionOrderAttribute.h"
#include "CorvaneTools/core/DesignPatterns/SingletonAutoInitialize.h"
#include "CorvaneTools/core/MulticastDelegate.h"

namespace CorvaneTools::Core::Helpers {

// Screen and device metrics, and a notification when the screen's aspect ratio changes
// (checked every frame).
class Device : public DesignPatterns::SingletonAutoInitialize<Device> {
public:
    CLIMB_REFLECTED(Device);

    static constexpr int kExecutionOrder =
        Attributes::ScriptExecutionOrderAttribute(-1100).ExecutionOrder;

    static constexpr float minTabletDiagonal = 6.5f;
    static constexpr float inchToCm = 2.54f;
    static constexpr float fallbackDpi = 160.0f;
    // Our engine renders without a fixed-DPI resolution scaling, so that factor is one.
    static constexpr float kFixedDpiScalingFactor = 1.0f;

    // Screen width / height, as last seen.
    static inline float ratio = 0.0f;
    // Screen width / height of the current frame.
    static inline float b_ratio = 0.0f;
    // Invoked when the aspect ratio changed since the previous frame.
    static inline MulticastDelegate<> OnRatioChanged;

    static float Ratio() { return ratio; }
    // Screen width / the display's native width.
    static float ResolutionDownScale();
    // The screen's dots per inch (fallbackDpi when unknown) scaled by ResolutionDownScale().
    static float ResolutionDpi();
    static float PxPerCm();
    static float FixedTargetDpi();
    // Screen diagonal in pixels.
    static float DeviceDiagonal();
    static bool IsPhone();
    static bool IsTablet() { return !IsPhone(); }

protected:
    void onCreate() override;
    void onUpdate() override;
};

} // namespace CorvaneTools::Core::Helpers
