#include "AnalyticsKeys.h"

#include "engine/datafile/DataFileError.h"
#include "engine/datafile/JsonFile.h"
#include "engine/log/Log.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kGameKey = "AnalyticsGameKey";
constexpr const char* kSecretKey = "AnalyticsSecretKey";

} // namespace

std::optional<AnalyticsKeys> AnalyticsKeys::read(const std::filesystem::path& file) {
    using engine::log::Log;
    nlohmann::json document;
    try {
        document = engine::datafile::JsonFile::read(file);
    } catch (const engine::datafile::DataFileError&) {
        // No parser message: it could quote the file's text, keys included.
        Log::error("analytics configuration {} cannot be read as JSON (at most {} bytes)",
                   file.string(), engine::datafile::JsonFile::kMaxBytes);
        return std::nullopt;
    }
    if (!document.is_object()) {
        Log::error("analytics configuration {} is not a JSON object", file.string());
        return std::nullopt;
    }
    AnalyticsKeys keys;
    for (auto [member, value] :
         {std::pair{kGameKey, &keys.gameKey}, std::pair{kSecretKey, &keys.secretKey}}) {
        auto it = document.find(member);
        if (it == document.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
            Log::error("analytics configuration {}: \"{}\" must be a non-empty text", file.string(),
                       member);
            return std::nullopt;
        }
        *value = it->get<std::string>();
    }
    return keys;
}
