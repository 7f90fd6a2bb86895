#pragma once

#include "engine/routine/RoutineHandle.h"

#include <cstdint>

namespace engine::routine {

enum class WaitKind : std::uint8_t {
    None, // not waiting: running, or between resumptions
    NextFrame,
    GameSeconds,
    RealSeconds,
    Condition,
    RoutineEnd,
    EndOfFrame,
};

// What a suspended routine waits for, handed from an awaiter to the scheduler. For Condition,
// `condition(context)` returns true once the routine may continue; context points into the
// waiting coroutine's frame, so it stays valid exactly as long as the wait.
struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    bool (*condition)(void* context) = nullptr;
    void* context = nullptr;
    RoutineHandle target{};
};

} // namespace engine::routine
