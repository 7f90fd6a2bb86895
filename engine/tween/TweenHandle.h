#pragma once

#include <cstdint>

namespace engine::tween {

// Identifies a scene object that tweens animate; 0 means none. The core hands these out and
// answers whether one is still alive (TweenManager::setLivenessProbe).
using TargetId = std::uint64_t;
inline constexpr TargetId kNoTarget = 0;

// Names one tween, delayed call or sequence inside a TweenManager. A handle is a slot index
// plus that slot's generation: once the tween ends, the slot's generation moves on, so an old
// handle never reaches a later tween that reuses the slot. Default-constructed = none.
class TweenHandle {
public:
    constexpr TweenHandle() = default;

    constexpr bool isNone() const { return generation_ == 0; }
    constexpr explicit operator bool() const { return generation_ != 0; }
    constexpr bool isSequence() const { return (slot_ & kSequenceBit) != 0; }
    constexpr void reset() { *this = TweenHandle(); }

    friend constexpr bool operator==(TweenHandle, TweenHandle) = default;

private:
    friend class TweenManager;
    static constexpr std::uint32_t kSequenceBit = 0x80000000u;

    constexpr TweenHandle(std::uint32_t index, std::uint32_t generation, bool sequence)
        : slot_(index | (sequence ? kSequenceBit : 0u)), generation_(generation) {}
    constexpr std::uint32_t index() const { return slot_ & ~kSequenceBit; }
    constexpr std::uint32_t generation() const { return generation_; }

    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace engine::tween
