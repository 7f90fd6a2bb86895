/*
 * Buffers one frame's typed characters and converts between UTF-8 and code points. append replaces
 * invalid code points before storing them, so encodeUtf8 can rely on its input being encodable.
 * decodeOne is the reverse step, reading one character per call and moving the caller's index
 * along.
 */
#include "engine/input/TextInput.h"

namespace engine::input {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a valid code point. U+20AC takes the three-byte branch and becomes E2 82 AC.
void encodeUtf8(char32_t c, std::string& out) {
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

bool isValidCodepoint(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

} // namespace

bool TextInput::append(char32_t codepoint) {
    if (size_ == kCapacity) {
        return false;
    }
    chars_[size_++] = isValidCodepoint(codepoint) ? codepoint : kReplacement;
    return true;
}

void TextInput::appendUtf8(std::string& out) const {
    for (char32_t c : codepoints()) {
        encodeUtf8(c, out);
    }
}

std::string TextInput::utf8() const {
    std::string out;
    appendUtf8(out);
    return out;
}

// Needs index < text.size(). At least the lead byte is consumed on each call, so a loop over
// malformed text still ends.
char32_t TextInput::decodeOne(std::string_view text, std::size_t& index) {
    const auto lead = static_cast<unsigned char>(text[index++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t value = 0;
    // Smallest value that needs this length. The bytes C0 80 decode to 0, below 0x80, so the
    // overlong form becomes U+FFFD.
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
        // For E2 82 41 the 41 is not consumed: the result is U+FFFD, and the next call returns
        // 'A'.
        if (index >= text.size() || (static_cast<unsigned char>(text[index]) & 0xC0) != 0x80) {
            return kReplacement; // truncated; the offending byte starts the next character
        }
        value = (value << 6) | (static_cast<unsigned char>(text[index++]) & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    return value >= minimum && isValidCodepoint(value) ? value : kReplacement;
}

} // namespace engine::input
