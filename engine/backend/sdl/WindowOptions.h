#pragma once

#include <string>

namespace engine::backend::sdl {

// How the window opens. Portrait phone proportions by default.
struct WindowOptions {
    std::string title = "climb";
    int width = 720;
    int height = 1280;
    bool resizable = true;
    // Waits for the display's refresh in swap() (ignored where the driver cannot).
    bool vsync = true;
    // Opened hidden (offscreen rendering, tests).
    bool hidden = false;
};

} // namespace engine::backend::sdl
