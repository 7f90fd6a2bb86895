/*
 * Turns a file or a text into a JSON document, refusing oversized, unreadable, too deeply nested
 * or malformed input with a DataFileError located at "$". Reading a file ends in parsing its text,
 * so both ways in share the same limits.
 */
#include "engine/datafile/JsonFile.h"

#include "engine/datafile/DataFileError.h"

#include <array>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace engine::datafile {

namespace {

// Thrown out of the parser callback to stop parsing at once; returning false there would only
// discard the value and parse on.
struct TooDeep {};

std::string tooLarge(std::size_t bytes) {
    return fmt::format("is {} bytes or more; data files are limited to {} bytes", bytes,
                       JsonFile::kMaxBytes);
}

} // namespace

nlohmann::json JsonFile::read(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code error;
    // A size that cannot be obtained refuses nothing here; the counted read below still enforces
    // the limit.
    if (const auto size = std::filesystem::file_size(file, error); !error && size > kMaxBytes) {
        throw DataFileError(name, "$", tooLarge(size));
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw DataFileError(name, "$", "cannot open the file");
    }
    // Read in bounded pieces: pipes and special files have no size to check up front.
    std::string text;
    std::array<char, 64 * 1024> buffer{};
    // The last piece is usually short: read() then fails, but gcount() still reports its bytes, so
    // they are kept.
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        text.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxBytes) {
            throw DataFileError(name, "$", tooLarge(text.size()));
        }
    }
    if (in.bad()) {
        throw DataFileError(name, "$", "cannot read the file");
    }
    return parse(text, name);
}

nlohmann::json JsonFile::parse(std::string_view text, std::string_view source) {
    if (text.size() > kMaxBytes) {
        throw DataFileError(std::string(source), "$", tooLarge(text.size()));
    }
    const auto limitDepth = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        // The depth counts containers already open, 0 for the outermost, so exactly kMaxDepth
        // levels pass and the next throws.
        if (opens && depth >= kMaxDepth) {
            throw TooDeep{};
        }
        return true;
    };
    try {
        return nlohmann::json::parse(text.begin(), text.end(), limitDepth);
    } catch (const TooDeep&) {
        throw DataFileError(
            std::string(source), "$",
            fmt::format("nests arrays and objects deeper than {} levels", kMaxDepth));
    } catch (const nlohmann::json::exception& error) {
        throw DataFileError(std::string(source), "$", "not valid JSON: " + messageOf(error));
    }
}

std::string JsonFile::messageOf(const std::exception& error) {
    std::string message = error.what();
    // Drops the library's tag: "[json.exception.parse_error.101] parse error" becomes "parse
    // error". Other messages stay whole.
    if (message.starts_with("[json.exception.")) {
        if (const auto end = message.find("] "); end != std::string::npos) {
            message.erase(0, end + 2);
        }
    }
    return message;
}

} // namespace engine::datafile
