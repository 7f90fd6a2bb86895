/*
 * Checks SHA-256 and HMAC-SHA256 against known results. The hash is tested in one call and as a
 * series of updates closed by finish(), which must agree. The HMAC signer takes its key once and
 * is then used for more than one signature.
 */
#include "services/analytics/Sha256.h"

#include "services/analytics/HmacSha256.h"

#include <gtest/gtest.h>
#include <string>

namespace services::analytics {
namespace {

struct HashCase {
    std::string message;
    const char* digest;
};

TEST(Sha256, KnownDigests) {
    const HashCase cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first padding block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1'000'000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const HashCase& c : cases) {
        // Cut to 20 characters so that a failure does not print the message of a million letters.
        SCOPED_TRACE(c.message.substr(0, 20));
        EXPECT_EQ(Sha256::toHex(Sha256::of(c.message)), c.digest);
    }
}

TEST(Sha256, PiecewiseUpdatesMatchOneShot) {
    std::string message;
    for (int i = 0; i < 300; ++i) {
        // Cycles through the printable characters from '!' to 'z'. The 300 bytes make four full
        // 64-byte blocks and a rest of 44.
        message.push_back(static_cast<char>('!' + i % 90));
    }
    const std::string expected = Sha256::toHex(Sha256::of(message));
    // The sizes lie around the 64-byte block: 64 keeps each full piece aligned, 63 and 65 shift
    // the boundary a little further each time, and 129 spans more than two blocks in one update.
    for (const std::size_t piece : {1u, 3u, 63u, 64u, 65u, 129u}) {
        Sha256 hash;
        for (std::size_t at = 0; at < message.size(); at += piece) {
            // substr shortens the last piece to what is left: pieces of 129 come out as 129, 129
            // and 42.
            hash.update(std::string_view(message).substr(at, piece));
        }
        EXPECT_EQ(Sha256::toHex(hash.finish()), expected) << "pieces of " << piece;
    }
}

TEST(HmacSha256, Rfc4231Vectors) {
    std::string key4;
    // Builds the key from the bytes 1 to 25 in order.
    for (char b = 1; b <= 25; ++b) {
        key4.push_back(b);
    }
    const struct {
        std::string key;
        std::string message;
        const char* mac;
    } cases[] = {
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {key4, std::string(50, '\xcd'),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        // A key longer than a block is hashed first.
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const HmacSha256 signer(c.key);
        EXPECT_EQ(signer.signHex(c.message), c.mac);
        EXPECT_EQ(signer.signHex(c.message), c.mac) << "signing twice must not change the state";
    }
}

} // namespace
} // namespace services::analytics
