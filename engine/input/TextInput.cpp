/*
 * Collects typed code points in a fixed buffer and converts them to UTF-8 on request; append
 * replaces invalid ones on entry, so the encoder gets only valid characters.
 */
#include "engine/input/TextInput.h"

#include "engine/input/Utf8.h"

namespace engine::input {

bool TextInput::append(char32_t codepoint) {
    if (size_ == kCapacity) {
        return false;
    }
    chars_[size_++] = Utf8::isValid(codepoint) ? codepoint : Utf8::kReplacement;
    return true;
}

void TextInput::appendUtf8(std::string& out) const {
    for (char32_t c : codepoints()) {
        Utf8::append(out, c);
    }
}

std::string TextInput::utf8() const {
    std::string out;
    appendUtf8(out);
    return out;
}

} // namespace engine::input
