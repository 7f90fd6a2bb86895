#pragma once

#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::datafile {

// The reason given for a key no reader knows: a misspelt key would otherwise be lost without
// a word, so the message offers the known names that are spelt closest to it.
class UnknownKey {
public:
    // The known names nearest to `key` (letter case ignored, a swap of two neighbouring letters
    // is one edit), all at the same smallest distance; none when nothing is close enough.
    static std::vector<std::string_view> nearest(std::string_view key,
                                                 std::span<const std::string_view> known);
    // `unknown <what> "intervall"; did you mean interval?`, or with nothing close
    // `unknown <what> "x" (known: a, b, c)`.
    static std::string reason(std::string_view what, std::string_view key,
                              std::span<const std::string_view> known);

    // The first key of the JSON object `object` that is not in `known`; null when there is
    // none or `object` is no object.
    static const std::string* find(const nlohmann::json& object,
                                   std::span<const std::string_view> known);
    // Throws DataFileError at `path` + ".<key>" of `file` for the first such key.
    static void refuse(const nlohmann::json& object, std::span<const std::string_view> known,
                       std::string_view what, const std::string& file, const std::string& path);
};

} // namespace engine::datafile
