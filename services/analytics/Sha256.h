#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace services::analytics {

// SHA-256 (FIPS 180-4), incremental: update() any number of times, then finish() once.
// Small and self-contained so that signing collector requests needs no crypto library.
class Sha256 {
public:
    static constexpr std::size_t kDigestSize = 32;
    static constexpr std::size_t kBlockSize = 64;
    using Digest = std::array<std::uint8_t, kDigestSize>;

    Sha256();

    void update(std::span<const std::uint8_t> bytes);
    void update(std::string_view text);
    // The digest of everything fed so far; the object must not be updated afterwards.
    Digest finish();

    static Digest of(std::string_view text);
    static std::string toHex(std::span<const std::uint8_t> bytes);

    // Overwrites the internal state (used by HMAC to leave no key-derived bytes behind).
    void wipe();

private:
    void compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, kBlockSize> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t totalBytes_ = 0;
};

} // namespace services::analytics
