/*
 * Describes the touch settings asset to the reflection system, giving its fields headers, tooltips
 * and ranges. It holds no touch logic; TouchManager reads the values directly from the asset.
 */
#include "CorvaneTools/input/TouchManagerSettings.h"

#include "engine/reflect/Range.h"
#include "engine/reflect/Reflect.h"

namespace CorvaneTools::TouchInput {

using S = TouchManagerSettings;

CLIMB_REFLECT(TouchManagerSettings) {
    using engine::reflect::Range;
    // Each attribute belongs to the field named just before it, so the two must move together.
    // Values called screen percentages are fractions: 0.1 is a tenth of the screen. With
    // useDragRestriction on, a drag raises OnTouchUpAfterDrag in place of OnTouchUpNoDrag, while
    // OnTouchUp fires either way.
    type.base<engine::core::DataAsset>()
        .field("useRectZone", &S::useRectZone)
        .attr("header", "Touch screen area")
        .field("touchZoneInverse", &S::touchZoneInverse)
        .attr("tooltip",
              "If true the touch in the touch zone are not taken, but the ones outside are")
        .field("touchRectArea", &S::touchRectArea)
        .attr("tooltip", "The rect zone where touch are taken,(in screen percentage)")
        .field("MaxSimultaneousTouch", &S::MaxSimultaneousTouch)
        .attr("header", "Multiple touch")
        .field("overrideDoubleTouchMode", &S::overrideDoubleTouchMode)
        .field("useTwoFingerTouch", &S::useTwoFingerTouch)
        .field("useMoveType", &S::useMoveType)
        .attr("header", "Interaction mode options")
        .field("moveTypeSensitivity", &S::moveTypeSensitivity)
        .attr("range", Range{0.0f, 1.0f})
        .field("useDragRestriction", &S::useDragRestriction)
        .attr("tooltip", "if true a drag will disable the touch up callback")
        .field("dragTreshold", &S::dragTreshold)
        .attr("range", Range{0.0f, 1.0f})
        .attr("tooltip", "The distance from which a touch move is considered as a drag and not as "
                         "simple touch,(in screen percentage)")
        .field("TapTreshold", &S::TapTreshold)
        .field("swipeMaxDuration", &S::swipeMaxDuration)
        .attr("header", "Swipe Options")
        .field("swipeMinLength", &S::swipeMinLength);
}

} // namespace CorvaneTools::TouchInput
