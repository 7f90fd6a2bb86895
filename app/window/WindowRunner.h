#pragma once

#include "RunOptions.h"

// Plays a scene in an SDL window drawn with OpenGL ES: real time, touch and mouse input, the
// application's target frame rate. With a screenshot file it renders `frames` frames at the
// fixed step (offscreen unless SDL_VIDEODRIVER says otherwise), writes the last as PNG and quits.
class WindowRunner {
public:
    explicit WindowRunner(RunOptions options) : options_(std::move(options)) {}
    // Returns the process exit code.
    int run();

private:
    RunOptions options_;
};
