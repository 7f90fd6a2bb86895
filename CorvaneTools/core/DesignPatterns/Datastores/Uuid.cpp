/*
 * Builds the identifier from two 64-bit draws, sets the version and variant bits, then prints the
 * 16 bytes as hex. The generator is seeded on the first call and shared by later ones.
 */
#include "CorvaneTools/core/DesignPatterns/Datastores/Uuid.h"

#include <array>
#include <cstdint>
#include <random>

namespace CorvaneTools::Core::DesignPatterns::Datastores {

namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return engine;
}
} // namespace

std::string Uuid::newV4Text() {
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        std::uint64_t word = generator()();
        for (std::size_t j = 0; j < 8; ++j) {
            bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
        }
    }
    // Keeps the low four bits, so 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0Fu) | 0x40u); // version 4
    // Keeps the low six bits: 0xFF becomes 0xBF, and the digit printed first is 8, 9, a or b.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3Fu) | 0x80u); // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before these bytes give groups of 8-4-4-4-12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0Fu];
    }
    return text;
}

} // namespace CorvaneTools::Core::DesignPatterns::Datastores
