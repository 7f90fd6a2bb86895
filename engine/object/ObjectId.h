#pragma once

#include <cstdint>
#include <functional>

namespace engine::object {

// Opaque identity of an engine object: a slot index plus the slot's generation. A slot is
// reused after its object is destroyed, with a new generation, so an old id never resolves to
// the newcomer. Index 0 is never handed out; the default id is "none".
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    constexpr bool isNone() const { return index == 0; }
    constexpr std::uint64_t packed() const {
        return (static_cast<std::uint64_t>(generation) << 32) | index;
    }
    static constexpr ObjectId fromPacked(std::uint64_t value) {
        return {static_cast<std::uint32_t>(value & 0xffffffffu),
                static_cast<std::uint32_t>(value >> 32)};
    }
    friend constexpr bool operator==(ObjectId, ObjectId) = default;
};

} // namespace engine::object

template <>
struct std::hash<engine::object::ObjectId> {
    std::size_t operator()(engine::object::ObjectId id) const noexcept {
        return std::hash<std::uint64_t>{}(id.packed());
    }
};
