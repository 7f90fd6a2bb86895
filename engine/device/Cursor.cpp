/*
 * Keeps one process-wide lock mode in a function-local static; nothing is signalled on a change,
 * so readers have to poll lockState().
 */
#include "engine/device/Cursor.h"

namespace engine::device {

namespace {

CursorLockMode& lockMode() {
    static CursorLockMode mode = CursorLockMode::None;
    return mode;
}

} // namespace

CursorLockMode Cursor::lockState() {
    return lockMode();
}

void Cursor::setLockState(CursorLockMode mode) {
    lockMode() = mode;
}

void Cursor::reset() {
    lockMode() = CursorLockMode::None;
}

} // namespace engine::device
