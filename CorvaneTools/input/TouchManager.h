#pragma once

#include "CorvaneTools/core/Delegate.h"
#include "CorvaneTools/core/MulticastDelegate.h"
#include "CorvaneTools/input/FingerTouch.h"
#include "CorvaneTools/input/SwipeInfo.h"
#include "CorvaneTools/input/TouchManagerSettings.h"
#include "engine/input/Touch.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"

#include <vector>

namespace CorvaneTools::TouchInput {

// Turns the platform's touch list into per-finger records and touch events. One per run,
// reached through TouchInputHandler::TOUCH_MANAGER() and ticked by the handler; every event
// runs synchronously inside UpdateTouch().
//
// Events fire in subscription order over the list as it stood when the firing began, so a
// callback may subscribe or unsubscribe (it changes the next firing). The "next" lists
// (OnNextDown, OnNextTap, onNextSwipe) are one-shot: emptied before their callbacks run, so a
// callback that subscribes again waits for the next occurrence. Firing never allocates.
//
// Finger records live in the manager's slots: a record handed to a callback stays valid as long
// as the manager, and shows that finger's latest press.
class TouchManager {
public:
    enum class TouchState : int { NONE = 0, SINGLE = 1, DOUBLE = 2 };
    enum class TouchMoveType : int { None = 0, Up = 1, Down = 2, Right = 3, Left = 4 };

    using TouchMoveAction = Core::Delegate<FingerTouch&>;
    using TouchMoveEvent = Core::Delegate<TouchMoveType>;
    using TwoFingerAction = Core::Delegate<float>;
    using SwipeAction = Core::Delegate<SwipeInfo&>;

    // Keeps the settings (shared with the handler), converts the touch zone to pixels and makes
    // MaxSimultaneousTouch finger slots.
    explicit TouchManager(engine::object::Ref<TouchManagerSettings> settings);
    TouchManager(const TouchManager&) = delete;
    TouchManager& operator=(const TouchManager&) = delete;

    // One frame of processing; the handler calls it.
    void UpdateTouch();

    // The zone in screen fractions -> InputRect in pixels, at the current screen size.
    void SetRectZone(engine::math::Rect rectZone);
    bool IsTouchInRectZone(engine::math::Vector2 pos) const;
    // Move-type speed thresholds: (1 - s) screen widths / heights per second, s in [0, 1].
    void SetSensitivity(float s);
    // Both write into the shared settings asset.
    void ActivateMoveTypes();
    void DeactivateMoveTypes();

    // The UI event system reports the default pointer (the mouse), or pointer 0, over a UI
    // element; false without an event system.
    static bool IsPointerOverSceneObject();

    engine::math::Rect InputRect() const { return inputRect_; }
    TouchState CurrentTouchState() const { return currentTouchState_; }
    TouchMoveType LastMoveType() const { return lastMoveType_; }
    engine::math::Vector2 MoveTypeTresholds() const { return moveTypeTresholds_; }

    // A press begins inside the zone.
    Core::MulticastDelegate<FingerTouch&> OnTouchDown;
    // Once, right after OnTouchDown.
    Core::MulticastDelegate<FingerTouch&> OnNextDown;
    // Every later frame the finger is down (moving or resting) inside the zone.
    Core::MulticastDelegate<FingerTouch&> OnTouchHeld;
    // At most once per press, on its first held frame fast enough (with useMoveType).
    Core::MulticastDelegate<TouchMoveType> OnMove;
    // At the release: after-drag with useDragRestriction and a press that moved past the drag
    // threshold, no-drag otherwise.
    Core::MulticastDelegate<FingerTouch&> OnTouchUpAfterDrag;
    Core::MulticastDelegate<FingerTouch&> OnTouchUpNoDrag;
    // At the release, when holdDuration <= TapTreshold.
    Core::MulticastDelegate<FingerTouch&> OnTap;
    // At every release.
    Core::MulticastDelegate<FingerTouch&> OnTouchUp;
    // Once, at the next release of any length, after OnTouchUp.
    Core::MulticastDelegate<FingerTouch&> OnNextTap;
    // At the release, for a swipe long and quick enough.
    Core::MulticastDelegate<SwipeInfo&> onSwipe;
    // Once, after onSwipe.
    Core::MulticastDelegate<SwipeInfo&> onNextSwipe;
    // Two-finger frames with a non-zero pinch (pixels) / turn (degrees) delta.
    Core::MulticastDelegate<float> OnPinchHeld;
    Core::MulticastDelegate<float> OnTurnHeld;

    engine::object::Ref<TouchManagerSettings> settings;
    // Armed at each press; cleared once the press has raised its OnMove.
    bool oneMoveTypePerTouch = false;
    // Last processed position per finger id.
    std::vector<engine::math::Vector2> previousPos;
    // The live record per finger id; null while the finger is up.
    std::vector<FingerTouch*> currentFinger;
    // The one swipe record, shared by all fingers.
    SwipeInfo swipe;
    // Seconds left for the current swipe.
    float swipeTimer = 0.0f;

private:
    // What the finger loop does next.
    enum class Step { Next, EndFrame };

    void processFingers(const TouchManagerSettings& s);
    Step processTouch(const engine::input::Touch& touch);
    void processTwoFingers(const TouchManagerSettings& s);
    void OnDown(FingerTouch& finger);
    void OnHeld(FingerTouch& finger);
    void OnUp(FingerTouch& finger);
    TouchMoveType detectMoveType(engine::math::Vector2 movement) const;
    bool isDrag(const FingerTouch& finger) const;
    int slotCount() const { return static_cast<int>(records_.size()); }

    engine::math::Rect inputRect_;
    TouchState currentTouchState_ = TouchState::NONE;
    TouchMoveType lastMoveType_ = TouchMoveType::None;
    engine::math::Vector2 moveTypeTresholds_;
    // Storage of the finger records, one per slot, made once.
    std::vector<FingerTouch> records_;
};

CLIMB_REFLECT_EXTERNAL(TouchManager::TouchState);
CLIMB_REFLECT_EXTERNAL(TouchManager::TouchMoveType);

} // namespace CorvaneTools::TouchInput
