#pragma once

#include <cstdint>

namespace CorvaneTools::Core::Extensions {

class LayerMaskX {
public:
    // Whether bit (layer mod 32) of the 32-bit layer mask is set (-1 is bit 31).
    static constexpr bool Contains(int mask, int layer) {
        return (static_cast<std::uint32_t>(mask) >> (static_cast<std::uint32_t>(layer) & 31u) &
                1u) != 0;
    }
};

} // namespace CorvaneTools::Core::Extensions
