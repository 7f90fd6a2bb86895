#pragma once

#include <cstdint>

namespace engine::routine {

// Clocks of one frame as the routine passes see them.
struct FrameTimes {
    double gameTime = 0.0; // scaled game clock, seconds; stands still while the game is paused
    double realTime = 0.0; // unscaled clock, seconds
    std::uint64_t frame = 0;
};

} // namespace engine::routine
