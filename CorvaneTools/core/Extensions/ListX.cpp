/*
 * Draws one seed from std::random_device for the unseeded Shuffle, leaving the engine's shared
 * generator untouched.
 */
#include "CorvaneTools/core/Extensions/ListX.h"

#include <random>

namespace CorvaneTools::Core::Extensions {

std::uint32_t ListX::entropySeed() {
    std::random_device device;
    return device();
}

} // namespace CorvaneTools::Core::Extensions
