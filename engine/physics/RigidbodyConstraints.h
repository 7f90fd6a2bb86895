/*
 * Packs six axis locks into the low six bits of one byte, with operators that combine and test
 * them without leaving the enum type.
 */
#pragma once

#include <cstdint>

namespace engine::physics {

// Degrees of freedom a body may not use, along or about the world axes.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    // The groups are plain unions: positions give 7, rotations 56 and both together 63.
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) |
                                             static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) &
                                             static_cast<std::uint8_t>(b));
}
constexpr bool hasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    // Needs every bit of `flag`: X and Y locks (3) tested against FreezePosition (7) give false.
    // Testing None is true for any set.
    return (set & flag) == flag;
}

} // namespace engine::physics
