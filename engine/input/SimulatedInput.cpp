/*
 * Turns direct calls into input events while tracking which fingers are down. Each finger call
 * checks its id against pressed_, updates that list and only then emits, so a refused call throws
 * before its event goes out. A finger is pressed first, moved as often as needed, then released or
 * cancelled, after which its id is free again.
 */
#include "engine/input/SimulatedInput.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine::input {

auto SimulatedInput::find(int fingerId) -> std::vector<std::pair<int, math::Vector2>>::iterator {
    return std::find_if(pressed_.begin(), pressed_.end(),
                        [fingerId](const auto& entry) { return entry.first == fingerId; });
}

// The returned iterator is good only until pressed_ next changes, so callers use it at once.
auto SimulatedInput::require(int fingerId, const char* action)
    -> std::vector<std::pair<int, math::Vector2>>::iterator {
    auto it = find(fingerId);
    if (it == pressed_.end()) {
        throw std::logic_error(std::string("cannot ") + action + " finger " +
                               std::to_string(fingerId) + ": it is not pressed");
    }
    return it;
}

void SimulatedInput::press(int fingerId, math::Vector2 position) {
    if (find(fingerId) != pressed_.end()) {
        throw std::logic_error("cannot press finger " + std::to_string(fingerId) +
                               ": it is already pressed");
    }
    pressed_.emplace_back(fingerId, position);
    emitFingerDown(fingerId, position);
}

void SimulatedInput::move(int fingerId, math::Vector2 position) {
    require(fingerId, "move")->second = position;
    emitFingerMove(fingerId, position);
}

void SimulatedInput::release(int fingerId) {
    auto it = require(fingerId, "release");
    // Copied before the erase, which invalidates the iterator.
    const math::Vector2 position = it->second;
    pressed_.erase(it);
    emitFingerUp(fingerId, position);
}

void SimulatedInput::release(int fingerId, math::Vector2 position) {
    pressed_.erase(require(fingerId, "release"));
    emitFingerUp(fingerId, position);
}

void SimulatedInput::cancel(int fingerId) {
    pressed_.erase(require(fingerId, "cancel"));
    emitFingerCancel(fingerId);
}

void SimulatedInput::tap(int fingerId, math::Vector2 position) {
    press(fingerId, position);
    release(fingerId);
}

bool SimulatedInput::isPressed(int fingerId) const {
    return std::any_of(pressed_.begin(), pressed_.end(),
                       [fingerId](const auto& entry) { return entry.first == fingerId; });
}

void SimulatedInput::releaseAll() {
    // Each release erases one entry, so the loop ends. Entries stay in press order, so the finger
    // held longest lifts first.
    while (!pressed_.empty()) {
        release(pressed_.front().first);
    }
}

} // namespace engine::input
