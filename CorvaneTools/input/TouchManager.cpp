/*
 * Turns the platform's touches into press, hold, release, tap, swipe, move-direction, pinch and
 * turn events. UpdateTouch() settles whether one-finger or two-finger mode holds, ages the running
 * swipe, then hands the frame to processFingers() or processTwoFingers(). On the first path
 * processTouch() keeps one record per finger id and passes it to OnDown(), OnHeld() and OnUp(),
 * which invoke the subscriber lists. UpdateTouch() has to run once per frame, because hold and
 * swipe times are summed from the frame time.
 */
#include "CorvaneTools/input/TouchManager.h"

#include "CorvaneTools/input/PinchDetector.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

namespace CorvaneTools::TouchInput {

using engine::device::Screen;
using engine::input::Input;
using engine::input::Touch;
using engine::input::TouchPhase;
using engine::math::Rect;
using engine::math::Vector2;

CLIMB_REFLECT_EXTERNAL(TouchManager::TouchState) {
    type.name("CorvaneTools.TouchInput.TouchManager.TouchState")
        .enumerator("NONE", TouchManager::TouchState::NONE)
        .enumerator("SINGLE", TouchManager::TouchState::SINGLE)
        .enumerator("DOUBLE", TouchManager::TouchState::DOUBLE);
}

CLIMB_REFLECT_EXTERNAL(TouchManager::TouchMoveType) {
    type.name("CorvaneTools.TouchInput.TouchManager.TouchMoveType")
        .enumerator("None", TouchManager::TouchMoveType::None)
        .enumerator("Up", TouchManager::TouchMoveType::Up)
        .enumerator("Down", TouchManager::TouchMoveType::Down)
        .enumerator("Right", TouchManager::TouchMoveType::Right)
        .enumerator("Left", TouchManager::TouchMoveType::Left);
}

namespace {

float screenWidth() {
    return static_cast<float>(Screen::width());
}
float screenHeight() {
    return static_cast<float>(Screen::height());
}

// The UI event system's answer for one finger; false without an event system.
bool fingerOverUi(int fingerId) {
    const engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    return events != nullptr && events->isPointerOverGameObject(fingerId);
}

// Takes a one-shot list, empties it, then runs what it held.
template <class Arg>
void runOnce(Core::MulticastDelegate<Arg&>& list, Arg& argument) {
    if (list.empty()) {
        return;
    }
    // Emptying the list before the call lets a handler subscribe again from inside: it lands in
    // the new list and waits for the next event. Clearing afterwards would drop it.
    const Core::MulticastDelegate<Arg&> taken = list; // shares the list, no copy of it
    list.clear();
    taken.invoke(argument);
}

} // namespace

// The zone and the slot count are read from the settings once, here; later edits to touchRectArea
// need a SetRectZone() call. currentFinger points into records_, so resizing records_ later would
// leave those pointers dangling.
TouchManager::TouchManager(engine::object::Ref<TouchManagerSettings> managerSettings)
    : settings(managerSettings) {
    const TouchManagerSettings* s = settings.get();
    SetRectZone(s != nullptr ? s->touchRectArea : Rect{0.0f, 0.0f, 1.0f, 1.0f});
    // A negative count would be no slot at all.
    const auto slots =
        static_cast<std::size_t>(s != nullptr ? std::max(0, s->MaxSimultaneousTouch) : 0);
    previousPos.assign(slots, Vector2::zero);
    records_.assign(slots, FingerTouch{});
    currentFinger.assign(slots, nullptr);
}

// Takes fractions of the screen and stores pixels for the present screen size, so it must be
// called again after a resize. On a 1920 x 1080 screen, (0.5, 0, 0.5, 1) becomes x 960, y 0, width
// 960, height 1080.
void TouchManager::SetRectZone(Rect rectZone) {
    inputRect_ = Rect(rectZone.x * screenWidth(), rectZone.y * screenHeight(),
                      rectZone.width * screenWidth(), rectZone.height * screenHeight());
}

bool TouchManager::IsTouchInRectZone(Vector2 pos) const {
    const TouchManagerSettings* s = settings.get();
    if (s == nullptr || !s->useRectZone) {
        return true;
    }
    // Inequality flips the answer when touchZoneInverse is set: a position inside the rectangle is
    // then rejected and one outside accepted.
    return inputRect_.contains(pos) != s->touchZoneInverse;
}

// The thresholds are speeds in pixels per second, lower for higher sensitivity. At 0.75 on a 1920
// x 1080 screen they are 480 across and 270 up or down; at 1 they are zero, so the slightest
// movement counts.
void TouchManager::SetSensitivity(float s) {
    const float c = std::clamp(s, 0.0f, 1.0f);
    moveTypeTresholds_ = Vector2((1.0f - c) * screenWidth(), (1.0f - c) * screenHeight());
}

// Writes to the settings asset itself, so other holders of that asset see the change. The
// thresholds are refreshed here as well; setting useMoveType directly would leave them as they
// were.
void TouchManager::ActivateMoveTypes() {
    if (TouchManagerSettings* s = settings.get()) {
        s->useMoveType = true;
        SetSensitivity(s->moveTypeSensitivity);
    }
}

void TouchManager::DeactivateMoveTypes() {
    if (TouchManagerSettings* s = settings.get()) {
        s->useMoveType = false;
    }
}

bool TouchManager::IsPointerOverSceneObject() {
    const engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    return events != nullptr &&
           (events->isPointerOverGameObject() || events->isPointerOverGameObject(0));
}

void TouchManager::UpdateTouch() {
    const TouchManagerSettings* s = settings.get();
    if (s == nullptr) {
        return; // the settings asset is gone with its world
    }

    // Two-finger mode is sticky: the touches are not counted again until processTwoFingers() or a
    // release resets the state.
    if (currentTouchState_ != TouchState::DOUBLE) {
        const int count = Input::touchCount();
        currentTouchState_ = count >= 2   ? TouchState::DOUBLE
                             : count == 1 ? TouchState::SINGLE
                                          : TouchState::NONE;
    }

    // Runs before the fingers are processed, so a release in the frame that finds the timer spent
    // comes too late. With swipeMaxDuration 0.5 and frames of 0.25 s, two frames bring the timer
    // to 0 and the third cancels.
    if (swipe.started) {
        if (swipeTimer > 0.0f) {
            swipeTimer -= engine::time::Time::deltaTime();
        } else {
            swipe.Cancel();
        }
    }

    if (currentTouchState_ == TouchState::SINGLE || s->overrideDoubleTouchMode) {
        processFingers(*s);
    } else if (currentTouchState_ == TouchState::DOUBLE) {
        processTwoFingers(*s);
    }
}

void TouchManager::processFingers(const TouchManagerSettings& s) {
    const int count = std::min(s.MaxSimultaneousTouch, Input::touchCount());
    for (int i = 0; i < count; ++i) {
        if (processTouch(Input::touch(i)) == Step::EndFrame) {
            return;
        }
    }
}

TouchManager::Step TouchManager::processTouch(const Touch& touch) {
    const int id = touch.fingerId;
    // Slots are indexed by finger id, not by place in the touch list: with two slots, id 2 is
    // skipped even when it is the only touch.
    if (id < 0 || id >= slotCount()) {
        return Step::Next; // no slot for this finger
    }
    const auto slot = static_cast<std::size_t>(id);

    switch (touch.phase) {
    case TouchPhase::Began: {
        if (!IsTouchInRectZone(touch.position)) {
            return Step::EndFrame;
        }
        FingerTouch& finger = records_[slot];
        finger = FingerTouch{};
        finger.id = id;
        finger.current = finger.start = finger.previous = touch.position;
        finger.holdDuration = 0.0f;
        finger.isOverUI = fingerOverUi(id);
        currentFinger[slot] = &finger;
        OnDown(finger);
        break;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary: {
        // Leaving the zone stops the frame for the touches after this one too. previousPos is not
        // updated either, so it keeps the last position that was processed.
        if (!IsTouchInRectZone(touch.position)) {
            return Step::EndFrame;
        }
        // A press that began outside the zone, or in two-finger mode, has no record.
        if (FingerTouch* finger = currentFinger[slot]) {
            finger->current = touch.position;
            finger->previous = previousPos[slot];
            finger->isOverUI = fingerOverUi(id);
            finger->holdDuration += engine::time::Time::deltaTime();
            OnHeld(*finger);
        }
        break;
    }
    case TouchPhase::Ended:
        // There is no zone check here, so a press that began inside still gets its release events
        // when the finger lifts outside.
        if (FingerTouch* finger = currentFinger[slot]) {
            OnUp(*finger);
        }
        // With overrideDoubleTouchMode the state can be DOUBLE here while processTwoFingers()
        // never runs to leave it; this reset makes the next frame count again.
        currentTouchState_ = TouchState::NONE;
        currentFinger[slot] = nullptr;
        break;
    case TouchPhase::Cancelled:
        // The record stays in its slot until this finger id presses again.
        break;
    }
    previousPos[slot] = touch.position;
    return Step::Next;
}

void TouchManager::processTwoFingers(const TouchManagerSettings& s) {
    if (s.useTwoFingerTouch) {
        PinchDetector::Calculate();
        // Calculate() leaves a delta at 0 when the change is too small or was not measured, so 0
        // means no event.
        if (PinchDetector::pinchDistanceDelta != 0.0f) {
            OnPinchHeld.invoke(PinchDetector::pinchDistanceDelta);
        }
        if (PinchDetector::turnAngleDelta != 0.0f) {
            OnTurnHeld.invoke(PinchDetector::turnAngleDelta);
        }
    }
    if (Input::touchCount() <= 1) {
        currentTouchState_ = TouchState::NONE;
    }
}

void TouchManager::OnDown(FingerTouch& finger) {
    OnTouchDown.invoke(finger);
    runOnce(OnNextDown, finger);
    // Allows one OnMove again; OnHeld() clears the flag after reporting, so a long drag gives a
    // single move direction.
    oneMoveTypePerTouch = true;
    swipe.Start(finger.id, finger.current);
    if (const TouchManagerSettings* s = settings.get()) {
        swipeTimer = s->swipeMaxDuration;
    }
}

void TouchManager::OnHeld(FingerTouch& finger) {
    OnTouchHeld.invoke(finger);
    // Fetched after the subscribers ran, so a change they made to the settings already applies.
    const TouchManagerSettings* s = settings.get();
    if (s == nullptr || !s->useMoveType || !oneMoveTypePerTouch) {
        return;
    }
    const TouchMoveType type = detectMoveType(finger.current - finger.previous);
    if (type != TouchMoveType::None) {
        OnMove.invoke(type);
        // Stored after the event, so during OnMove the last move type is still the earlier one.
        lastMoveType_ = type;
        oneMoveTypePerTouch = false;
    }
}

void TouchManager::OnUp(FingerTouch& finger) {
    const TouchManagerSettings* s = settings.get();
    if (s == nullptr) {
        return;
    }
    // Subscribers see a fixed order: the drag or no-drag event, OnTap for a short hold, OnTouchUp,
    // the one-shot list, and the swipe last.
    if (s->useDragRestriction && isDrag(finger)) {
        OnTouchUpAfterDrag.invoke(finger);
    } else {
        OnTouchUpNoDrag.invoke(finger);
    }
    if (finger.holdDuration <= s->TapTreshold) {
        OnTap.invoke(finger);
    }
    OnTouchUp.invoke(finger);
    runOnce(OnNextTap, finger);

    swipe.End(finger.current);
    if (!swipe.cancelled && swipe.length >= s->swipeMinLength) {
        onSwipe.invoke(swipe);
        runOnce(onNextSwipe, swipe);
    }
}

// Compares speed, not distance: 10 px to the right in 0.02 s is about 500 px/s and passes a
// threshold of 480. The horizontal axis is tested first, so a diagonal movement that passes both
// reports Left or Right.
TouchManager::TouchMoveType TouchManager::detectMoveType(Vector2 movement) const {
    const float frameTime = engine::time::Time::deltaTime();
    const float vx = movement.x / frameTime;
    if (std::fabs(vx) > moveTypeTresholds_.x) {
        return vx < 0.0f ? TouchMoveType::Left : TouchMoveType::Right;
    }
    const float vy = movement.y / frameTime;
    if (std::fabs(vy) > moveTypeTresholds_.y) {
        return vy < 0.0f ? TouchMoveType::Down : TouchMoveType::Up;
    }
    return TouchMoveType::None;
}

// Each axis has its own limit, a fraction of that screen side. With dragTreshold 0.125 on 1920 x
// 1080, more than 240 px across or 135 px up or down is a drag. Only the net offset from the press
// counts, so a finger that returns to its start is not dragging.
bool TouchManager::isDrag(const FingerTouch& finger) const {
    const TouchManagerSettings* s = settings.get();
    const Vector2 diff = finger.diff();
    return s != nullptr && (std::fabs(diff.x) > s->dragTreshold * screenWidth() ||
                            std::fabs(diff.y) > s->dragTreshold * screenHeight());
}

} // namespace CorvaneTools::TouchInput
