/*
 * Computes SHA-256 digests over input that may arrive in pieces of any size. The update()
 * overloads pass whole 64-byte blocks to compress() and keep the remainder in buffer_, so state_
 * covers the blocks already done and buffer_ holds the tail. finish() sends its padding down the
 * same path and then reads the digest out of state_. One object hashes one message, and the next
 * message needs a fresh object.
 */
#include "services/analytics/Sha256.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace services::analytics {

namespace {

// One constant per round of compress(), used at the same index as the schedule word w[i].
constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<std::uint32_t, 8> kInitial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// Each byte is widened to 32 unsigned bits before the shift; as a plain int, a first byte of 0x80
// or more would be shifted into the sign bit. Bytes 61 62 63 80 give 0x61626380 on any host byte
// order.
std::uint32_t loadBigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

} // namespace

Sha256::Sha256() : state_(kInitial) {}

// Needs 64 readable bytes at `block`; the sums rely on unsigned arithmetic wrapping modulo 2^32.
void Sha256::compress(const std::uint8_t* block) {
    std::array<std::uint32_t, 64> w;
    for (std::size_t i = 0; i < 16; ++i) {
        w[i] = loadBigEndian(block + 4 * i);
    }
    // Stretches the 16 message words to 64. Each new word needs four earlier ones, so the loop
    // must run upwards: w[16] is built from w[0], w[1], w[9] and w[14].
    for (std::size_t i = 16; i < 64; ++i) {
        const std::uint32_t s0 =
            std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 =
            std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    std::uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
    for (std::size_t i = 0; i < 64; ++i) {
        const std::uint32_t s1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
        const std::uint32_t choose = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + choose + kRound[i] + w[i];
        const std::uint32_t s0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + majority;
        // The shift runs from h down to a so that each variable is read before it is overwritten;
        // t1 and t2 were taken from the old values beforehand.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding the old state, rather than replacing it, chains this block to the ones before it.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
    state_[5] += f;
    state_[6] += g;
    state_[7] += h;
}

// With 60 bytes buffered and 100 arriving, 4 complete the buffer, 64 are compressed straight from
// the input and 32 stay buffered.
void Sha256::update(std::span<const std::uint8_t> bytes) {
    totalBytes_ += bytes.size();
    std::size_t offset = 0;
    if (buffered_ > 0) {
        const std::size_t take = std::min(kBlockSize - buffered_, bytes.size());
        std::memcpy(buffer_.data() + buffered_, bytes.data(), take);
        buffered_ += take;
        offset = take;
        // Returning here keeps the partial block: the code below would set buffered_ from the
        // input's leftover alone, which is 0.
        if (buffered_ < kBlockSize) {
            return;
        }
        compress(buffer_.data());
        buffered_ = 0;
    }
    for (; offset + kBlockSize <= bytes.size(); offset += kBlockSize) {
        compress(bytes.data() + offset);
    }
    buffered_ = bytes.size() - offset;
    if (buffered_ > 0) {
        std::memcpy(buffer_.data(), bytes.data() + offset, buffered_);
    }
}

void Sha256::update(std::string_view text) {
    update(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Sha256::Digest Sha256::finish() {
    // Must be read before the padding goes through update(), which adds to totalBytes_.
    const std::uint64_t bitLength = totalBytes_ * 8;
    // Padding: 0x80, zeros up to 56 mod 64, then the 64-bit big-endian bit length.
    std::array<std::uint8_t, kBlockSize + 8> padding{};
    padding[0] = 0x80;
    // The count includes the 0x80 byte. With 3 bytes buffered it is 53, and 3 + 53 + 8 fills one
    // block; with 60 it is 60, and 60 + 60 + 8 fills two. The largest case, 56 buffered, uses all
    // 72 bytes of the array.
    const std::size_t zeros = (buffered_ < 56 ? 56 - buffered_ : 120 - buffered_);
    std::size_t length = zeros;
    for (int i = 7; i >= 0; --i) {
        padding[length++] = static_cast<std::uint8_t>(bitLength >> (8 * i));
    }
    update(std::span<const std::uint8_t>(padding.data(), length));
    Digest digest;
    for (std::size_t i = 0; i < 8; ++i) {
        digest[4 * i] = static_cast<std::uint8_t>(state_[i] >> 24);
        digest[4 * i + 1] = static_cast<std::uint8_t>(state_[i] >> 16);
        digest[4 * i + 2] = static_cast<std::uint8_t>(state_[i] >> 8);
        digest[4 * i + 3] = static_cast<std::uint8_t>(state_[i]);
    }
    return digest;
}

Sha256::Digest Sha256::of(std::string_view text) {
    Sha256 hash;
    hash.update(text);
    return hash.finish();
}

std::string Sha256::toHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        // High half first, so 0x0f becomes "0f" and each byte gives two digits.
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0xf]);
    }
    return out;
}

// Leaves state_ at zero, not at kInitial, so a wiped object is not ready for a new message.
void Sha256::wipe() {
    // Volatile stores so the compiler cannot drop them as dead.
    volatile std::uint8_t* bytes = buffer_.data();
    for (std::size_t i = 0; i < buffer_.size(); ++i) {
        bytes[i] = 0;
    }
    volatile std::uint32_t* words = state_.data();
    for (std::size_t i = 0; i < state_.size(); ++i) {
        words[i] = 0;
    }
    buffered_ = 0;
    totalBytes_ = 0;
}

} // namespace services::analytics
