#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::input {

// The engine's one UTF-8 codec: typed text, scripted text, text fields and text layout.
class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // Appends the encoding of `codepoint` (no allocation when `out` has room).
    static void append(std::string& out, char32_t codepoint);

    // Calls `sink` with each code point of `text`; malformed bytes become U+FFFD.
    template <typename Sink>
    static void decode(std::string_view text, Sink&& sink);

    // Whether `codepoint` is a character: in range and not a surrogate.
    static bool isValid(char32_t codepoint);
    // Whether `byte` continues a character rather than starting one.
    static bool isContinuation(char byte);
    // The number of characters of `text`, counting the bytes that start one.
    static int codepointCount(std::string_view text);

private:
    static char32_t decodeOne(std::string_view text, std::size_t& index);
};

template <typename Sink>
void Utf8::decode(std::string_view text, Sink&& sink) {
    std::size_t index = 0;
    while (index < text.size()) {
        sink(decodeOne(text, index));
    }
}

} // namespace engine::input
