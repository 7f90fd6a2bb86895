#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace engine::input {

// The characters typed during one frame, as Unicode code points, for text fields.
// Fixed capacity; characters beyond it in one frame are dropped.
class TextInput {
public:
    static constexpr std::size_t kCapacity = 64;

    // Returns false when the buffer is full.
    bool append(char32_t codepoint);
    void clear() { size_ = 0; }

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    std::span<const char32_t> codepoints() const { return {chars_.data(), size_}; }

    // The characters as UTF-8, appended to `out` (no allocation when `out` has room).
    void appendUtf8(std::string& out) const;
    std::string utf8() const;

private:
    std::array<char32_t, kCapacity> chars_{};
    std::size_t size_ = 0;
};

} // namespace engine::input
