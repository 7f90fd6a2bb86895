/*
 * Keeps one 32-bit row per layer, where bit b of row a tells whether layers a and b collide; set()
 * writes both mirrored bits so that collide() can answer from a single row.
 */
#pragma once

#include <array>
#include <cstdint>

namespace engine::physics::detail {

// Which of the 32 physics layers collide with which; symmetric, everything by default.
class LayerMatrix {
public:
    static constexpr int kLayerCount = 32;

    LayerMatrix() { rows_.fill(0xffffffffu); }

    static bool valid(int layer) { return layer >= 0 && layer < kLayerCount; }

    bool collide(int a, int b) const {
        return valid(a) && valid(b) && (rows_[static_cast<std::size_t>(a)] & bit(b)) != 0;
    }
    // Returns whether anything changed.
    bool set(int a, int b, bool collide) {
        if (!valid(a) || !valid(b) || this->collide(a, b) == collide) {
            return false;
        }
        auto& rowA = rows_[static_cast<std::size_t>(a)];
        auto& rowB = rows_[static_cast<std::size_t>(b)];
        // set(3, 5, false) clears bit 5 of row 3 and bit 3 of row 5. With a equal to b both
        // references name the same row and the second write repeats the first.
        rowA = collide ? rowA | bit(b) : rowA & ~bit(b);
        rowB = collide ? rowB | bit(a) : rowB & ~bit(a);
        return true;
    }

    static std::uint32_t bit(int layer) { return 1u << static_cast<unsigned>(layer); }

private:
    std::array<std::uint32_t, kLayerCount> rows_{};
};

} // namespace engine::physics::detail
