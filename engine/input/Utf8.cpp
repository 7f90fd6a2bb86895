/*
 * Encodes and decodes UTF-8, turning malformed input into kReplacement instead of failing.
 * decodeOne moves the caller's index forward by at least one byte per call, so a loop over a
 * string ends.
 */
#include "engine/input/Utf8.h"

namespace engine::input {

// Does not check `c`, so callers validate it first, as TextInput does. U+20AC takes the three-byte
// branch and becomes E2 82 AC.
void Utf8::append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool Utf8::isValid(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

bool Utf8::isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Counts the bytes that start a character, so a stray continuation byte adds nothing.
int Utf8::codepointCount(std::string_view text) {
    int count = 0;
    for (char c : text) {
        count += isContinuation(c) ? 0 : 1;
    }
    return count;
}

char32_t Utf8::decodeOne(std::string_view text, std::size_t& index) {
    // Requires index < text.size(), as the first byte is read unchecked.
    const auto lead = static_cast<unsigned char>(text[index++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t value = 0;
    // Smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is replaced.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return kReplacement; // stray continuation byte or invalid lead
    }
    for (int i = 0; i < extra; ++i) {
        if (index >= text.size() || !isContinuation(text[index])) {
            return kReplacement; // truncated; the offending byte starts the next character
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (static_cast<unsigned char>(text[index++]) & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    return value >= minimum && isValid(value) ? value : kReplacement;
}

} // namespace engine::input
