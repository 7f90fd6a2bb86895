#pragma once

#include "RunOptions.h"

// Plays a scene without a window at a fixed frame step, for tests, bots and the demo.
class HeadlessRunner {
public:
    explicit HeadlessRunner(RunOptions options) : options_(std::move(options)) {}
    // Returns the process exit code.
    int run();

private:
    RunOptions options_;
};
