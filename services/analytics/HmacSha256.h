#pragma once

#include "services/analytics/Sha256.h"

#include <string>
#include <string_view>

namespace services::analytics {

// HMAC-SHA256 (RFC 2104) with a fixed key. The key itself is not kept: only the two hash
// states after absorbing the padded key, which is all signing needs. Copying is disabled so
// the keyed state lives in exactly one place; it is wiped on destruction.
class HmacSha256 {
public:
    explicit HmacSha256(std::string_view key);
    ~HmacSha256();
    HmacSha256(const HmacSha256&) = delete;
    HmacSha256& operator=(const HmacSha256&) = delete;

    Sha256::Digest sign(std::string_view message) const;
    // Lowercase hexadecimal form of sign().
    std::string signHex(std::string_view message) const;

private:
    Sha256 inner_;
    Sha256 outer_;
};

} // namespace services::analytics
