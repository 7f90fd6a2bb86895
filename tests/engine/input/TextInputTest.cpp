/*
 * Checks UTF-8 decoding and the buffer that encodes characters back to UTF-8. decode() gathers
 * what the decoder's callback receives, so whole results can be compared; the second test points
 * the same callback at append().
 */
#include "engine/input/TextInput.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::input::TextInput;

std::u32string decode(std::string_view text) {
    std::u32string out;
    TextInput::decodeUtf8(text, [&out](char32_t c) { out.push_back(c); });
    return out;
}

TEST(TextInput, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // A broken sequence gives one U+FFFD, not one per byte: E2 announces three bytes, 82 fits, z
    // does not, so the pair becomes one replacement and z is kept.
    const Case cases[] = {
        {"ascii", "ab", U"ab"},
        {"two to four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
        {"stray continuation", "a\x80z", U"a\uFFFDz"},
        {"truncated sequence keeps the next character", "\xE2\x82z", U"\uFFFDz"},
        {"overlong form", "\xC0\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        EXPECT_EQ(decode(tc.bytes), tc.expected);
    }
}

TEST(TextInput, RoundTripsThroughUtf8AndStopsAtCapacity) {
    TextInput text;
    const std::string typed = "\xC3\xA9\xF0\x9F\x98\x80x";
    TextInput::decodeUtf8(typed, [&text](char32_t c) { text.append(c); });
    EXPECT_EQ(text.utf8(), typed);

    text.clear();
    for (std::size_t i = 0; i < TextInput::kCapacity; ++i) {
        EXPECT_TRUE(text.append(U'a'));
    }
    // A refused append returns false and leaves the size at kCapacity.
    EXPECT_FALSE(text.append(U'b'));
    EXPECT_EQ(text.size(), TextInput::kCapacity);
}

} // namespace
