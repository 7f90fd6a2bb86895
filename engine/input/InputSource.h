#pragma once

#include "engine/input/Key.h"
#include "engine/input/RawInputEvent.h"
#include "engine/math/Vector2.h"

#include <string_view>

namespace engine::input {

class InputState;

// Base of everything that produces raw input: the platform backend, SimulatedInput. A source
// pushes its events into the InputState it is connected to; unconnected sources drop them.
// The state must outlive the connection.
class InputSource {
public:
    virtual ~InputSource() = default;

    void connect(InputState* state) { state_ = state; }
    InputState* connectedState() const { return state_; }

    // Called by the frame loop before it samples input, for sources that gather events
    // themselves (a backend polling its window system). Sources that push as events happen
    // leave it empty.
    virtual void poll() {}

protected:
    InputSource() = default;
    explicit InputSource(InputState* state) : state_(state) {}

    void emit(const RawInputEvent& event);
    void emitFingerDown(int fingerId, math::Vector2 position);
    void emitFingerMove(int fingerId, math::Vector2 position);
    void emitFingerUp(int fingerId, math::Vector2 position);
    void emitFingerCancel(int fingerId);
    void emitMouseButtonDown(int button);
    void emitMouseButtonUp(int button);
    void emitMouseMove(math::Vector2 position);
    void emitKeyDown(Key key);
    void emitKeyUp(Key key);
    // One Text event per character; malformed UTF-8 becomes U+FFFD.
    void emitText(std::string_view utf8);

private:
    InputState* state_ = nullptr;
};

} // namespace engine::input
