#include "engine/datafile/UnknownKey.h"

#include "engine/datafile/DataFileError.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine::datafile {

namespace {

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Optimal string alignment distance: insertions, deletions, substitutions, adjacent swaps.
std::size_t distance(std::string_view a, std::string_view b) {
    const std::size_t width = b.size() + 1;
    std::vector<std::size_t> d((a.size() + 1) * width);
    const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& {
        return d[i * width + j];
    };
    for (std::size_t i = 0; i <= a.size(); ++i) {
        at(i, 0) = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        at(0, j) = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
                lower(a[i - 2]) == lower(b[j - 1])) {
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
            }
        }
    }
    return at(a.size(), b.size());
}

std::string joined(std::span<const std::string_view> names, std::string_view separator,
                   std::string_view last) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            out += i + 1 == names.size() ? last : separator;
        }
        out += names[i];
    }
    return out;
}

} // namespace

std::vector<std::string_view> UnknownKey::nearest(std::string_view key,
                                                  std::span<const std::string_view> known) {
    // Up to a third of the key's letters may be wrong (at least one, at most three).
    const std::size_t allowed = std::clamp<std::size_t>(key.size() / 3, 1, 3);
    std::size_t best = std::numeric_limits<std::size_t>::max();
    std::vector<std::string_view> found;
    for (std::string_view name : known) {
        const std::size_t d = distance(key, name);
        if (d > allowed || d > best) {
            continue;
        }
        if (d < best) {
            best = d;
            found.clear();
        }
        found.push_back(name);
    }
    return found;
}

std::string UnknownKey::reason(std::string_view what, std::string_view key,
                               std::span<const std::string_view> known) {
    const std::vector<std::string_view> close = nearest(key, known);
    if (!close.empty()) {
        return fmt::format("unknown {} \"{}\"; did you mean {}?", what, key,
                           joined(close, ", ", " or "));
    }
    if (known.empty()) {
        return fmt::format("unknown {} \"{}\" (there are none here)", what, key);
    }
    return fmt::format("unknown {} \"{}\" (known: {})", what, key, joined(known, ", ", ", "));
}

const std::string* UnknownKey::find(const nlohmann::json& object,
                                    std::span<const std::string_view> known) {
    if (!object.is_object()) {
        return nullptr;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key(); // the object's own key, not a copy
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            return &key;
        }
    }
    return nullptr;
}

void UnknownKey::refuse(const nlohmann::json& object, std::span<const std::string_view> known,
                        std::string_view what, const std::string& file, const std::string& path) {
    if (const std::string* key = find(object, known)) {
        throw DataFileError(file, path + "." + *key, reason(what, *key, known));
    }
}

} // namespace engine::datafile
