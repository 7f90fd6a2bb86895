#pragma once

#include "RunOptions.h"

// Plays in a window through the window module (climb-window.so next to the executable), which
// brings the SDL window, OpenGL ES and their display and sound libraries. Headless runs never
// load it, so they start without any of those. Returns the process exit code; 3 when the
// module cannot be loaded.
int runInWindow(const RunOptions& options);
