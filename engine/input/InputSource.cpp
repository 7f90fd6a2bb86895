#include "engine/input/InputSource.h"

#include "engine/input/InputState.h"
#include "engine/input/Utf8.h"

namespace engine::input {

namespace {

using Type = RawInputEvent::Type;

RawInputEvent fingerEvent(Type type, int fingerId, math::Vector2 position) {
    RawInputEvent event;
    event.type = type;
    event.id = fingerId;
    event.position = position;
    return event;
}

RawInputEvent keyEvent(Type type, Key key) {
    RawInputEvent event;
    event.type = type;
    event.key = key;
    return event;
}

// The button number travels in id, the field that carries the finger id in finger events, so the
// type decides how id is read.
RawInputEvent buttonEvent(Type type, int button) {
    RawInputEvent event;
    event.type = type;
    event.id = button;
    return event;
}

} // namespace

void InputSource::emit(const RawInputEvent& event) {
    if (state_) {
        state_->push(event);
    }
}

void InputSource::emitFingerDown(int fingerId, math::Vector2 position) {
    emit(fingerEvent(Type::FingerDown, fingerId, position));
}

void InputSource::emitFingerMove(int fingerId, math::Vector2 position) {
    emit(fingerEvent(Type::FingerMove, fingerId, position));
}

void InputSource::emitFingerUp(int fingerId, math::Vector2 position) {
    emit(fingerEvent(Type::FingerUp, fingerId, position));
}

void InputSource::emitFingerCancel(int fingerId) {
    // A cancel has no position of its own; InputState ends the touch where it last was.
    emit(fingerEvent(Type::FingerCancel, fingerId, {}));
}

void InputSource::emitMouseButtonDown(int button) {
    emit(buttonEvent(Type::MouseButtonDown, button));
}

void InputSource::emitMouseButtonUp(int button) {
    emit(buttonEvent(Type::MouseButtonUp, button));
}

void InputSource::emitMouseMove(math::Vector2 position) {
    RawInputEvent event;
    event.type = Type::MouseMove;
    event.position = position;
    emit(event);
}

void InputSource::emitKeyDown(Key key) {
    emit(keyEvent(Type::KeyDown, key));
}
void InputSource::emitKeyUp(Key key) {
    emit(keyEvent(Type::KeyUp, key));
}

void InputSource::emitText(std::string_view utf8) {
    Utf8::decode(utf8, [this](char32_t codepoint) {
        RawInputEvent event;
        event.type = Type::Text;
        event.codepoint = codepoint;
        emit(event);
    });
}

} // namespace engine::input
