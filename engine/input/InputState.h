#pragma once

#include "engine/input/Key.h"
#include "engine/input/RawInputEvent.h"
#include "engine/input/TextInput.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace engine::input {

// The input of one frame. Raw events are queued as they arrive (push) and folded into the
// frame's state by beginFrame, once per frame before anything reads input.
//
// Touch rules: a finger that went down this frame is Began; one that moved is Moved, with the
// movement in deltaPosition; one held still is Stationary; a lifted or cancelled finger is
// Ended or Cancelled for exactly one frame and then gone. A finger lifted in the same frame it
// went down is Began in that frame and Ended in the next, so no tap is lost; any later events
// of that finger wait for the next frame the same way. Touches keep the order in which their
// fingers went down. At most kMaxTouches fingers are tracked; further fingers are ignored.
//
// Mouse buttons and keys have held state plus down/up edges that hold for one frame.
// No heap allocation per frame once the queue has reached its working size.
class InputState {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr int kMouseButtonCount = 5; // left, right, middle, back, forward
    // A press this soon (seconds) after a tap ends, and this close (pixels) to it, counts as the
    // next tap of a multi-tap.
    static constexpr float kMultiTapInterval = 0.3f;
    static constexpr float kMultiTapRadius = 40.0f;
    // The finger id the mouse plays when mouseDrivesTouch is on.
    static constexpr int kMouseFingerId = 0;

    InputState();

    // Queues a raw event for the next beginFrame.
    void push(const RawInputEvent& event);
    void beginFrame(float deltaTime);
    // Forgets touches, held buttons and keys and queued events (e.g. after the app lost
    // focus); keeps the settings.
    void reset();
    std::size_t queuedEventCount() const { return queue_.size(); }

    int touchCount() const { return touchCount_; }
    // Throws std::out_of_range for an index outside [0, touchCount()).
    const Touch& touch(int index) const;
    std::span<const Touch> touches() const {
        return {touches_.data(), static_cast<std::size_t>(touchCount_)};
    }
    // nullptr when that finger is not on the screen this frame.
    const Touch* findTouch(int fingerId) const;

    // Buttons outside [0, kMouseButtonCount) are never held.
    bool mouseButton(int button) const;
    bool mouseButtonDown(int button) const;
    bool mouseButtonUp(int button) const;
    math::Vector2 mousePosition() const { return mousePosition_; }
    // Mouse movement this frame, pixels.
    math::Vector2 mouseDelta() const { return mouseDelta_; }

    bool key(Key key) const { return keysHeld_.test(index(key)); }
    bool keyDown(Key key) const { return keysDown_.test(index(key)); }
    bool keyUp(Key key) const { return keysUp_.test(index(key)); }
    // Any key held / pressed this frame; mouse buttons count as keys here.
    bool anyKey() const;
    bool anyKeyDown() const;

    // -1, 0 or 1 for "Horizontal" (left/right arrows, A/D) and "Vertical" (up/down arrows,
    // W/S); this frame's mouse movement in pixels for "Mouse X" and "Mouse Y". Other names
    // throw std::invalid_argument.
    float axisRaw(std::string_view name) const;

    // Characters typed this frame.
    const TextInput& text() const { return text_; }

    // When off, only one finger is tracked at a time: a finger that goes down while another is
    // tracked is ignored until it lifts.
    bool multiTouchEnabled() const { return multiTouchEnabled_; }
    void setMultiTouchEnabled(bool enabled) { multiTouchEnabled_ = enabled; }
    // When on, the left mouse button also acts as finger kMouseFingerId (desktop play).
    bool mouseDrivesTouch() const { return mouseDrivesTouch_; }
    void setMouseDrivesTouch(bool enabled) { mouseDrivesTouch_ = enabled; }

private:
    // Bookkeeping per tracked touch that the game does not see.
    struct TouchTrack {
        math::Vector2 startPosition;
        float sinceChange = 0.0f;
    };

    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    static bool isOver(TouchPhase phase) {
        return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    }

    void pushMouseAsFinger(const RawInputEvent& event);
    void startFrame(float deltaTime);
    void finishTouches();
    bool isDeferred(int fingerId) const;
    // Returns false when the event has to wait for the next frame.
    bool apply(const RawInputEvent& event);
    bool applyFinger(const RawInputEvent& event);
    void applyMouseButton(int button, bool down);
    void applyKey(Key key, bool down);
    void addTouch(int fingerId, math::Vector2 position);
    void moveTouch(Touch& touch, math::Vector2 position);
    void endTouch(int touchIndex, TouchPhase phase);
    int findIndex(int fingerId) const;
    bool hasLiveTouch() const;

    std::vector<RawInputEvent> queue_;
    std::vector<RawInputEvent> carried_; // events waiting for the next frame, in order

    std::array<Touch, kMaxTouches> touches_{};
    std::array<TouchTrack, kMaxTouches> tracks_{};
    int touchCount_ = 0;

    std::bitset<kMouseButtonCount> mouseHeld_;
    std::bitset<kMouseButtonCount> mouseDown_;
    std::bitset<kMouseButtonCount> mouseUp_;
    math::Vector2 mousePosition_;
    math::Vector2 mouseDelta_;
    bool mouseSeen_ = false; // the first position is not a movement

    std::bitset<kKeyCount> keysHeld_;
    std::bitset<kKeyCount> keysDown_;
    std::bitset<kKeyCount> keysUp_;

    TextInput text_;

    double time_ = 0.0;
    double lastTapTime_ = 0.0;
    math::Vector2 lastTapPosition_;
    int lastTapCount_ = 0;

    // State of the queued (not yet applied) mouse, for mouseDrivesTouch.
    math::Vector2 queuedMousePosition_;
    bool queuedLeftHeld_ = false;

    bool multiTouchEnabled_ = true;
    bool mouseDrivesTouch_ = false;
};

} // namespace engine::input
