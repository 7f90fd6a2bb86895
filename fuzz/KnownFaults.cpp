/*
 * Recognises two kinds of input trouble: deep bracket nesting, by scanning the raw text without
 * parsing it, and number overflow, by inspecting a caught exception.
 */
#include "KnownFaults.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace climb_fuzz {

// The text [{"a":"]"}] gives 2, as the quoted bracket is skipped. Bracket kinds are not matched
// against each other, and a closer at depth 0 is ignored so that the unsigned count cannot wrap.
std::size_t KnownFaults::nesting(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

bool KnownFaults::isNumberOverflow(const std::exception& error) {
    const auto* outOfRange = dynamic_cast<const nlohmann::json::out_of_range*>(&error);
    // 406 is the JSON library's id for a number overflow; its other out_of_range errors, such as a
    // missing key, give false.
    return outOfRange != nullptr && outOfRange->id == 406;
}

} // namespace climb_fuzz
