#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::tween::detail {

// Fixed-size chunks of slots addressed by index. Slots never move once created, so a slot can
// be referenced (and a callable stored in it can be running) while the pool grows.
template <class Slot>
class SlotPool {
public:
    static constexpr std::size_t kChunkSize = 64;

    Slot& operator[](std::uint32_t index) {
        return chunks_[index / kChunkSize][index % kChunkSize];
    }
    const Slot& operator[](std::uint32_t index) const {
        return chunks_[index / kChunkSize][index % kChunkSize];
    }

    bool contains(std::uint32_t index) const { return index < capacity(); }
    std::size_t capacity() const { return chunks_.size() * kChunkSize; }
    std::size_t inUse() const { return capacity() - free_.size(); }

    // Grows to at least `count` slots.
    void reserve(std::size_t count) {
        while (capacity() < count) {
            addChunk();
        }
    }

    // Takes a free slot, adding a chunk (and setting `grew`) when none is left. Lower indices
    // are handed out first and a freed slot is the next one reused.
    std::uint32_t acquire(bool& grew) {
        grew = free_.empty();
        if (grew) {
            addChunk();
        }
        const std::uint32_t index = free_.back();
        free_.pop_back();
        return index;
    }

    // Never reallocates: the free list always has room for every slot.
    void release(std::uint32_t index) { free_.push_back(index); }

private:
    void addChunk() {
        const auto first = static_cast<std::uint32_t>(capacity());
        chunks_.push_back(std::make_unique<Slot[]>(kChunkSize));
        free_.reserve(capacity());
        for (std::uint32_t i = kChunkSize; i > 0; --i) {
            free_.push_back(first + i - 1);
        }
    }

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::vector<std::uint32_t> free_;
};

} // namespace engine::tween::detail
