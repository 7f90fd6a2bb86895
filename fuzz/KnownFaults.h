#pragma once

#include <cstddef>
#include <exception>
#include <string_view>

namespace climb_fuzz {

// Faults of the loaders that are known and being fixed elsewhere. The harnesses step around
// them so that fuzzing goes on looking for the others.
class KnownFaults {
public:
    // Deeper JSON overflows the stack of the recursive readers.
    static constexpr std::size_t kMaxNesting = 64;

    // The deepest bracket nesting of the text, outside strings.
    static std::size_t nesting(std::string_view text);
    // Too deep to hand to a loader.
    static bool tooDeep(std::string_view text) { return nesting(text) > kMaxNesting; }
    // A number beyond the double range ("1e999") escapes the loaders as the JSON library's own
    // out_of_range error rather than as theirs.
    static bool isNumberOverflow(const std::exception& error);
};

} // namespace climb_fuzz
