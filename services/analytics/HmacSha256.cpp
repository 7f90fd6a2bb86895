/*
 * Computes HMAC-SHA256 from two hash states prepared once in the constructor. Signing continues
 * copies of them: the inner one absorbs the message, the outer one absorbs the inner digest. The
 * stored states never change, so one object can sign many messages.
 */
#include "services/analytics/HmacSha256.h"

#include <array>
#include <cstring>

namespace services::analytics {

namespace {

void wipeBytes(std::uint8_t* bytes, std::size_t size) {
    // Writing through volatile keeps the compiler from dropping these stores as dead writes to
    // memory about to go away.
    volatile std::uint8_t* p = bytes;
    for (std::size_t i = 0; i < size; ++i) {
        p[i] = 0;
    }
}

} // namespace

HmacSha256::HmacSha256(std::string_view key) {
    std::array<std::uint8_t, Sha256::kBlockSize> block{};
    // The key must fill one 64-byte block. A 70-byte key becomes its 32-byte digest plus 32 zero
    // bytes; a 64-byte key is used unchanged, and a shorter one is zero-padded.
    if (key.size() > Sha256::kBlockSize) {
        Sha256::Digest hashed = Sha256::of(key);
        std::memcpy(block.data(), hashed.data(), hashed.size());
        wipeBytes(hashed.data(), hashed.size());
    } else if (!key.empty()) {
        std::memcpy(block.data(), key.data(), key.size());
    }
    std::array<std::uint8_t, Sha256::kBlockSize> pad;
    for (std::size_t i = 0; i < pad.size(); ++i) {
        pad[i] = block[i] ^ 0x36;
    }
    inner_.update(pad);
    for (std::size_t i = 0; i < pad.size(); ++i) {
        pad[i] = block[i] ^ 0x5c;
    }
    outer_.update(pad);
    wipeBytes(pad.data(), pad.size());
    wipeBytes(block.data(), block.size());
}

HmacSha256::~HmacSha256() {
    inner_.wipe();
    outer_.wipe();
}

Sha256::Digest HmacSha256::sign(std::string_view message) const {
    Sha256 inner = inner_;
    inner.update(message);
    const Sha256::Digest innerDigest = inner.finish();
    Sha256 outer = outer_;
    outer.update(innerDigest);
    const Sha256::Digest result = outer.finish();
    inner.wipe();
    outer.wipe();
    return result;
}

std::string HmacSha256::signHex(std::string_view message) const {
    const Sha256::Digest digest = sign(message);
    return Sha256::toHex(digest);
}

} // namespace services::analytics
