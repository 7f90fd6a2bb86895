#pragma once

#include "CorvaneTools/input/FingerTouch.h"
#include "CorvaneTools/input/SwipeInfo.h"
#include "engine/core/Component.h"
#include "engine/reflect/Reflected.h"

namespace CorvaneTools::TouchInput {

// Base of components that react to touches: while enabled, its handlers are subscribed to the
// touch manager's OnTouchDown, OnTouchUp, OnTap, OnTouchHeld and onSwipe. A touch input handler
// must exist before the first subclass is enabled.
class BaseTouchInput : public engine::core::Component {
public:
    CLIMB_REFLECTED(BaseTouchInput);

    virtual void OnDown(FingerTouch& finger) { (void)finger; }
    virtual void OnHeld(FingerTouch& finger) { (void)finger; }
    virtual void OnUp(FingerTouch& finger) { (void)finger; }
    virtual void OnTap(FingerTouch& finger) { (void)finger; }
    virtual void OnSwipe(SwipeInfo& swipe) { (void)swipe; }

protected:
    BaseTouchInput() = default;

    void onEnable() override;
    void onDisable() override;
    bool receivesFrameSteps() const override { return false; }
};

} // namespace CorvaneTools::TouchInput
