#pragma once

#include <cstdint>

namespace engine::routine {

// Identifies who started a routine, so that all of an owner's routines can be stopped together.
// The core uses one key per component; 0 means "no owner".
using OwnerKey = std::uint64_t;
inline constexpr OwnerKey kNoOwner = 0;

// Refers to a started routine. A slot index plus the slot's generation at start, so a handle kept
// after its routine ended never matches a later routine that reuses the slot. The default value
// refers to nothing (generation 0 is never handed out).
struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool isNone() const { return generation == 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

} // namespace engine::routine
