#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace engine::datafile {

// The one way data files are read and parsed, so that every loader refuses the same inputs
// the same way: a file too large to be a data file, text that is not JSON, numbers beyond
// the range of a double ("1e999") and nesting deep enough to exhaust the stack of the
// recursive code that walks or prints the document. Each is a DataFileError at "$" naming
// the file (or `source`, which stands in for a file name).
class JsonFile {
public:
    static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;
    // Arrays and objects inside each other; a scene object with children costs two levels.
    static constexpr int kMaxDepth = 128;

    static nlohmann::json read(const std::filesystem::path& file);
    static nlohmann::json parse(std::string_view text, std::string_view source);

    // The library's message without its "[json.exception.<kind>.<id>] " tag.
    static std::string messageOf(const std::exception& error);
};

} // namespace engine::datafile
