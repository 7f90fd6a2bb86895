#pragma once

#include "engine/core/DataAsset.h"
#include "engine/math/Rect.h"
#include "engine/reflect/Reflected.h"

namespace CorvaneTools::TouchInput {

// Tuning of the touch manager. The defaults are those of a new asset.
class TouchManagerSettings : public engine::core::DataAsset {
public:
    CLIMB_REFLECTED(TouchManagerSettings);

    // Touch screen area.
    bool useRectZone = true;
    bool touchZoneInverse = false;
    // Fractions of the screen size.
    engine::math::Rect touchRectArea{0.0f, 0.0f, 1.0f, 1.0f};

    // Multiple touch.
    // Touches processed per frame, and the number of finger slots.
    int MaxSimultaneousTouch = 1;
    // Every touch is processed as a single finger, even with two or more down.
    bool overrideDoubleTouchMode = true;
    // Pinch and turn are measured in two-finger mode.
    bool useTwoFingerTouch = false;

    // Interaction mode options.
    // OnMove is raised once per press.
    bool useMoveType = false;
    float moveTypeSensitivity = 0.5f; // [0, 1]
    bool useDragRestriction = false;
    float dragTreshold = 0.1f; // [0, 1], fraction of the screen size
    // Longest hold, in seconds, that still counts as a tap.
    float TapTreshold = 0.1f;

    // Swipe Options.
    // Seconds within which a swipe must end after its press.
    float swipeMaxDuration = 1.0f;
    // Shortest swipe reported, pixels.
    float swipeMinLength = 500.0f;
};

} // namespace CorvaneTools::TouchInput
