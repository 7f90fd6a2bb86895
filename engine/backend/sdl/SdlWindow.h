#pragma once

#include "engine/backend/sdl/WindowOptions.h"

#include <memory>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace engine::backend::sdl {

// Window creation failed: no video driver, or no OpenGL ES 3.0 context.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An SDL window with an OpenGL ES 3.0 context current on this thread (through libepoxy).
// With SDL_VIDEODRIVER=offscreen it renders through EGL without a display. One at a time.
class SdlWindow {
public:
    // Throws WindowError when SDL or the context cannot be set up.
    explicit SdlWindow(const WindowOptions& options = {});
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Size of the framebuffer in pixels (may differ from the window size on high-dpi screens).
    int drawableWidth() const;
    int drawableHeight() const;
    void swap();
    bool vsync() const { return vsync_; }
    // The video driver in use ("x11", "wayland", "offscreen", ...).
    std::string driverName() const;
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
};

} // namespace engine::backend::sdl
