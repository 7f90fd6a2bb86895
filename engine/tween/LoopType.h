#pragma once

#include <cstdint>

namespace engine::tween {

// What a tween (or sequence) does at the end of each loop but the last.
enum class LoopType : std::uint8_t {
    Restart,     // jump back to the start value and play again
    Yoyo,        // play backwards to the start value, then forwards again, ...
    Incremental, // keep going: every loop adds the change (end - start) once more
};

// Loop count meaning "loop forever".
inline constexpr int kInfiniteLoops = -1;

} // namespace engine::tween
