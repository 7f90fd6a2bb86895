/*
 * Checks that characters decoded from UTF-8 and appended one by one come back as the same bytes,
 * and that a cleared TextInput accepts exactly kCapacity characters before append returns false.
 */
#include "engine/input/TextInput.h"

#include "engine/input/Utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using engine::input::TextInput;
using engine::input::Utf8;

TEST(TextInput, RoundTripsThroughUtf8AndStopsAtCapacity) {
    TextInput text;
    const std::string typed = "\xC3\xA9\xF0\x9F\x98\x80x";
    Utf8::decode(typed, [&text](char32_t c) { text.append(c); });
    EXPECT_EQ(text.utf8(), typed);

    text.clear();
    for (std::size_t i = 0; i < TextInput::kCapacity; ++i) {
        EXPECT_TRUE(text.append(U'a'));
    }
    EXPECT_FALSE(text.append(U'b'));
    EXPECT_EQ(text.size(), TextInput::kCapacity);
}

} // namespace
