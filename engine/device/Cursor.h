#pragma once

namespace engine::device {

// How the platform holds the mouse cursor.
enum class CursorLockMode {
    None,     // moves freely
    Locked,   // held at the window centre and hidden (mouse-look controls)
    Confined, // kept inside the window
};

// The mouse cursor's lock state, as game code asks for it. The backend reads it and applies it
// to the window; headless runs just keep the value. Static; main thread only.
class Cursor {
public:
    static CursorLockMode lockState();
    static void setLockState(CursorLockMode mode);

    // Back to the default (None).
    static void reset();
};

} // namespace engine::device
