/*
 * Folds raw events into per-frame touch, mouse, key and text state. push() only queues;
 * beginFrame() clears last frame's edges and finished touches, applies the queue in order, then
 * settles the touch times. An event for which apply() returns false goes to carried_, which
 * becomes the front of the next queue. touches_ and tracks_ are parallel arrays: the same index
 * must describe the same finger, and only the first touchCount_ entries are live.
 */
#include "engine/input/InputState.h"

#include <stdexcept>
#include <string>

namespace engine::input {

namespace {

using Type = RawInputEvent::Type;
using math::Vector2;

// Enough for a busy frame; the queues only grow beyond it in a burst.
constexpr std::size_t kQueueReserve = 256;

// Opposite keys cancel out: both held gives 1 - 1 = 0.
float direction(bool negative, bool positive) {
    return static_cast<float>(static_cast<int>(positive) - static_cast<int>(negative));
}

} // namespace

InputState::InputState() {
    queue_.reserve(kQueueReserve);
    carried_.reserve(kQueueReserve);
}

void InputState::push(const RawInputEvent& event) {
    queue_.push_back(event);
    // The mouse event stays queued as well and its finger event follows it, so one click feeds
    // both the mouse state and a touch.
    if (mouseDrivesTouch_) {
        pushMouseAsFinger(event);
    }
}

// Works on push-time state, not the applied one, because changes still in the queue have to count:
// a move to (5, 5), a press and a release within one frame must yield a finger down and up at (5,
// 5).
void InputState::pushMouseAsFinger(const RawInputEvent& event) {
    RawInputEvent finger;
    finger.id = kMouseFingerId;
    switch (event.type) {
    case Type::MouseMove:
        queuedMousePosition_ = event.position;
        if (!queuedLeftHeld_) {
            return;
        }
        finger.type = Type::FingerMove;
        break;
    case Type::MouseButtonDown:
        if (event.id != 0 || queuedLeftHeld_) {
            return;
        }
        queuedLeftHeld_ = true;
        finger.type = Type::FingerDown;
        break;
    case Type::MouseButtonUp:
        if (event.id != 0 || !queuedLeftHeld_) {
            return;
        }
        queuedLeftHeld_ = false;
        finger.type = Type::FingerUp;
        break;
    default:
        return;
    }
    finger.position = queuedMousePosition_;
    queue_.push_back(finger);
}

void InputState::beginFrame(float deltaTime) {
    startFrame(deltaTime);
    carried_.clear();
    for (const RawInputEvent& event : queue_) {
        if (!apply(event)) {
            carried_.push_back(event);
        }
    }
    // The carried events lead the next frame's queue; both vectors keep their capacity.
    queue_.swap(carried_);
    carried_.clear();
    finishTouches();
}

void InputState::startFrame(float deltaTime) {
    time_ += deltaTime;

    // Touches reported as over last frame are gone now; the rest keep their order.
    int kept = 0;
    for (int i = 0; i < touchCount_; ++i) {
        if (!isOver(touches_[i].phase)) {
            // Compact both arrays together so their indices keep matching. With phases Ended,
            // Moved, the second touch moves to slot 0 and the count becomes 1.
            touches_[kept] = touches_[i];
            tracks_[kept] = tracks_[i];
            ++kept;
        }
    }
    touchCount_ = kept;
    for (int i = 0; i < touchCount_; ++i) {
        touches_[i].phase = TouchPhase::Stationary;
        touches_[i].deltaPosition = Vector2::zero;
        // Time is added before events are applied, so a touch that moves in this frame reports the
        // whole span since its last change.
        tracks_[i].sinceChange += deltaTime;
    }

    mouseDown_.reset();
    mouseUp_.reset();
    mouseDelta_ = Vector2::zero;
    keysDown_.reset();
    keysUp_.reset();
    text_.clear();
}

// Runs after the queue is drained, when the phases are final. With 0.1 s frames, a touch that
// rests for two frames after Began and moves in the third reports 0.1, 0.2 and 0.3, and then the
// span restarts.
void InputState::finishTouches() {
    for (int i = 0; i < touchCount_; ++i) {
        Touch& touch = touches_[i];
        TouchTrack& track = tracks_[i];
        if (touch.phase == TouchPhase::Began) {
            touch.deltaTime = 0.0f;
            track.sinceChange = 0.0f;
        } else {
            touch.deltaTime = track.sinceChange;
            if (touch.phase == TouchPhase::Moved) {
                track.sinceChange = 0.0f;
            }
        }
    }
}

void InputState::reset() {
    queue_.clear();
    carried_.clear();
    touchCount_ = 0;
    mouseHeld_.reset();
    mouseDown_.reset();
    mouseUp_.reset();
    mouseDelta_ = Vector2::zero;
    // Keeps the first move after a reset from counting as a jump from the old position.
    mouseSeen_ = false;
    keysHeld_.reset();
    keysDown_.reset();
    keysUp_.reset();
    text_.clear();
    lastTapCount_ = 0;
    // Has to be cleared with the queue: left true, the next press would pass for a repeat and no
    // finger would go down.
    queuedLeftHeld_ = false;
}

bool InputState::isDeferred(int fingerId) const {
    for (const RawInputEvent& event : carried_) {
        if (event.isFinger() && event.id == fingerId) {
            return true;
        }
    }
    return false;
}

bool InputState::apply(const RawInputEvent& event) {
    switch (event.type) {
    case Type::FingerDown:
    case Type::FingerMove:
    case Type::FingerUp:
    case Type::FingerCancel:
        // Once one event of a finger waits, the later ones wait behind it.
        return !isDeferred(event.id) && applyFinger(event);
    case Type::MouseButtonDown:
    case Type::MouseButtonUp:
        applyMouseButton(event.id, event.type == Type::MouseButtonDown);
        return true;
    case Type::MouseMove:
        if (mouseSeen_) {
            mouseDelta_ += event.position - mousePosition_;
        }
        mousePosition_ = event.position;
        mouseSeen_ = true;
        return true;
    case Type::KeyDown:
    case Type::KeyUp:
        applyKey(event.key, event.type == Type::KeyDown);
        return true;
    case Type::Text:
        text_.append(event.codepoint);
        return true;
    }
    return true;
}

bool InputState::applyFinger(const RawInputEvent& event) {
    const int i = findIndex(event.id);
    if (i < 0) {
        // Moves and lifts of fingers we do not track (never seen, or over capacity) are noise.
        if (event.type == Type::FingerDown) {
            addTouch(event.id, event.position);
        }
        return true;
    }
    Touch& touch = touches_[i];
    // Moves and lifts for a touch already over are consumed without effect. A down is carried, and
    // startFrame frees the slot before it is tried again.
    if (isOver(touch.phase)) {
        // The finger already lifted this frame: a new press waits for the next frame.
        return event.type != Type::FingerDown;
    }
    switch (event.type) {
    case Type::FingerDown: // repeated down without a lift: treat as a move
    case Type::FingerMove:
        moveTouch(touch, event.position);
        return true;
    case Type::FingerUp:
    case Type::FingerCancel:
        // Take down, up, down of one finger in one frame: frame 1 shows Began and holds back the
        // up, frame 2 shows Ended and holds back the second down, frame 3 shows Began again.
        if (touch.phase == TouchPhase::Began) {
            return false; // show Began for a whole frame first
        }
        // The lift position must be applied before endTouch, which measures the tap distance from
        // it and replaces the Moved phase set here.
        if (event.type == Type::FingerUp) {
            moveTouch(touch, event.position);
        }
        endTouch(i, event.type == Type::FingerUp ? TouchPhase::Ended : TouchPhase::Cancelled);
        return true;
    default:
        return true;
    }
}

void InputState::addTouch(int fingerId, Vector2 position) {
    // A touch that ended this frame still fills its slot for the capacity test, but does not block
    // a new finger in single-touch mode.
    if (touchCount_ == kMaxTouches || (!multiTouchEnabled_ && hasLiveTouch())) {
        return;
    }
    // A tap ending at 1.0 s at x = 100 and a press at 1.2 s at x = 120 are 0.2 s and 20 pixels
    // apart, so the press becomes tap 2. At 1.4 s it would start again at 1.
    const bool continuesTaps = lastTapCount_ > 0 && time_ - lastTapTime_ <= kMultiTapInterval &&
                               Vector2::distance(position, lastTapPosition_) <= kMultiTapRadius;
    Touch& touch = touches_[touchCount_];
    touch = Touch{};
    touch.fingerId = fingerId;
    touch.position = position;
    touch.phase = TouchPhase::Began;
    touch.tapCount = continuesTaps ? lastTapCount_ + 1 : 1;
    tracks_[touchCount_] = TouchTrack{position, 0.0f};
    ++touchCount_;
}

void InputState::moveTouch(Touch& touch, Vector2 position) {
    if (position == touch.position) {
        return;
    }
    if (touch.phase == TouchPhase::Began) {
        touch.position = position; // a touch that just began has no movement yet
        return;
    }
    // Several moves in one frame add up: x going 10, 15, 12 gives 5 - 3 = 2.
    touch.deltaPosition += position - touch.position;
    touch.position = position;
    touch.phase = TouchPhase::Moved;
}

void InputState::endTouch(int touchIndex, TouchPhase phase) {
    Touch& touch = touches_[touchIndex];
    touch.phase = phase;
    // A tap is a lift near the starting point, however long the finger was held. A drag or a
    // cancel stores 0, which breaks the multi-tap chain.
    const bool tapped =
        phase == TouchPhase::Ended &&
        Vector2::distance(touch.position, tracks_[touchIndex].startPosition) <= kMultiTapRadius;
    lastTapCount_ = tapped ? touch.tapCount : 0;
    lastTapTime_ = time_;
    lastTapPosition_ = touch.position;
}

void InputState::applyMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtonCount) {
        return;
    }
    const auto b = static_cast<std::size_t>(button);
    // Edges are set only when the held state changes. A press and release within one frame leave
    // the button not held but both edges set, so the click still shows.
    if (down && !mouseHeld_.test(b)) {
        mouseHeld_.set(b);
        mouseDown_.set(b);
    } else if (!down && mouseHeld_.test(b)) {
        mouseHeld_.reset(b);
        mouseUp_.set(b);
    }
}

void InputState::applyKey(Key key, bool down) {
    // The bound also keeps the bitset calls below from throwing std::out_of_range on a key value
    // outside the enum.
    if (key == Key::None || index(key) >= kKeyCount) {
        return;
    }
    // Held keys repeat their down events; only the first one is an edge.
    if (down && !keysHeld_.test(index(key))) {
        keysHeld_.set(index(key));
        keysDown_.set(index(key));
    } else if (!down && keysHeld_.test(index(key))) {
        keysHeld_.reset(index(key));
        keysUp_.set(index(key));
    }
}

int InputState::findIndex(int fingerId) const {
    for (int i = 0; i < touchCount_; ++i) {
        if (touches_[i].fingerId == fingerId) {
            return i;
        }
    }
    return -1;
}

bool InputState::hasLiveTouch() const {
    for (int i = 0; i < touchCount_; ++i) {
        if (!isOver(touches_[i].phase)) {
            return true;
        }
    }
    return false;
}

const Touch& InputState::touch(int index) const {
    if (index < 0 || index >= touchCount_) {
        throw std::out_of_range("touch index " + std::to_string(index) + " out of range (" +
                                std::to_string(touchCount_) + " touches)");
    }
    return touches_[index];
}

const Touch* InputState::findTouch(int fingerId) const {
    const int i = findIndex(fingerId);
    return i < 0 ? nullptr : &touches_[i];
}

bool InputState::mouseButton(int button) const {
    return button >= 0 && button < kMouseButtonCount &&
           mouseHeld_.test(static_cast<std::size_t>(button));
}

bool InputState::mouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtonCount &&
           mouseDown_.test(static_cast<std::size_t>(button));
}

bool InputState::mouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtonCount &&
           mouseUp_.test(static_cast<std::size_t>(button));
}

bool InputState::anyKey() const {
    return keysHeld_.any() || mouseHeld_.any();
}
bool InputState::anyKeyDown() const {
    return keysDown_.any() || mouseDown_.any();
}

float InputState::axisRaw(std::string_view name) const {
    if (name == "Horizontal") {
        return direction(key(Key::LeftArrow) || key(Key::A), key(Key::RightArrow) || key(Key::D));
    }
    if (name == "Vertical") {
        return direction(key(Key::DownArrow) || key(Key::S), key(Key::UpArrow) || key(Key::W));
    }
    if (name == "Mouse X") {
        return mouseDelta_.x;
    }
    if (name == "Mouse Y") {
        return mouseDelta_.y;
    }
    throw std::invalid_argument("unknown input axis '" + std::string(name) + "'");
}

} // namespace engine::input
