/*
 * Checks decoding against a table of well-formed and malformed byte strings, then encodes one
 * character of each length from one to four bytes and decodes the result back.
 */
#include "engine/input/Utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using engine::input::Utf8;

std::u32string decode(std::string_view text) {
    std::u32string out;
    Utf8::decode(text, [&out](char32_t c) { out.push_back(c); });
    return out;
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // A malformed sequence gives one U+FFFD however many bytes it has: the three surrogate bytes
    // ED A0 80 become a single replacement.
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

TEST(Utf8, EncodesEveryLengthAndCountsCharacters) {
    const std::u32string text = U"a\u00E9\u20AC\U0001F600";
    std::string bytes;
    for (char32_t c : text) {
        Utf8::append(bytes, c);
    }
    EXPECT_EQ(bytes, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(decode(bytes), text);
    EXPECT_EQ(Utf8::codepointCount(bytes), 4);
    // The characters start at bytes 0, 1, 3 and 6, so byte 2 ends the two-byte character and byte
    // 3 leads the next.
    EXPECT_TRUE(Utf8::isContinuation(bytes[2]));
    EXPECT_FALSE(Utf8::isContinuation(bytes[3]));
}

} // namespace
