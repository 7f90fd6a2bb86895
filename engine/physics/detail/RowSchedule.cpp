/*
 * Turns the added rows into a sweep order in two passes: the first gives each row a slot from the
 * waves its bodies have reached, the second counting-sorts the slots into positions and runs.
 */
#include "engine/physics/detail/RowSchedule.h"

#include <algorithm>

namespace engine::physics::detail {

void RowSchedule::reserve(std::size_t rows, std::size_t bodies) {
    rows_.reserve(rows);
    nextWave_.reserve(bodies);
    slotOf_.reserve(rows);
    // The last possible wave is rows - 1, so slots stay below 2 * rows.
    slotStart_.reserve(2 * rows);
    positions_.reserve(rows);
    runs_.reserve(rows);
}

void RowSchedule::finish(std::size_t bodyCount) {
    std::size_t count = rows_.size();
    nextWave_.assign(bodyCount, 0);
    slotOf_.resize(count);
    int* next = nextWave_.data();
    int lastSlot = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Rows (0,1), (0,none), (1,2) get waves 0, 1, 1 and slots 1, 2, 3: the last two both
        // follow the first, and the one-sided row leads its wave.
        auto [a, b] = rows_[i];
        int wave = next[a];
        int slot = 2 * wave;
        if (b != kNoBody) {
            wave = std::max(wave, next[b]);
            next[b] = wave + 1;
            slot = 2 * wave + 1;
        }
        next[a] = wave + 1;
        slotOf_[i] = slot;
        lastSlot = std::max(lastSlot, slot);
    }

    // A counting sort by slot, stable within each. Runs are the non-empty slots, neighbours of
    // one kind merged.
    slotStart_.assign(static_cast<std::size_t>(lastSlot) + 1, 0);
    for (int slot : slotOf_) {
        ++slotStart_[static_cast<std::size_t>(slot)];
    }
    runs_.clear();
    int start = 0;
    for (std::size_t slot = 0; slot < slotStart_.size(); ++slot) {
        int size = slotStart_[slot];
        slotStart_[slot] = start;
        if (size == 0) {
            continue;
        }
        bool twoSided = (slot & 1) != 0;
        // Slots 1 and 3 become one run when slot 2 is empty.
        if (!runs_.empty() && runs_.back().twoSided == twoSided) {
            runs_.back().end += size;
        } else {
            runs_.push_back({start, start + size, twoSided});
        }
        start += size;
    }
    positions_.resize(count);
    int* place = slotStart_.data();
    for (std::size_t i = 0; i < count; ++i) {
        // The slot's start doubles as its cursor, which keeps equal slots in the order added.
        positions_[i] = place[slotOf_[i]]++;
    }
}

} // namespace engine::physics::detail
