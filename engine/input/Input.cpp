/*
 * Points the static API at one installed InputState, or at a shared empty one.
 */
#include "engine/input/Input.h"

namespace engine::input {

namespace {

// Never fed, so it always reports no input.
InputState& emptyState() {
    static InputState instance;
    return instance;
}

InputState*& installed() {
    static InputState* instance = nullptr;
    return instance;
}

InputState& current() {
    return installed() ? *installed() : emptyState();
}

} // namespace

InputState* Input::install(InputState* state) {
    InputState* previous = installed();
    installed() = state;
    return previous;
}

const InputState& Input::state() {
    return current();
}

void Input::setMultiTouchEnabled(bool enabled) {
    // With nothing installed this changes the shared empty state, so the setting does not carry
    // over to a state installed later.
    current().setMultiTouchEnabled(enabled);
}

} // namespace engine::input
