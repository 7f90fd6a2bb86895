/*
 * Turns a JSON text into a table of setting strings plus an A/B test id and variant. load() checks
 * the path and size, reads the whole file and hands the text to parse(), which fills a local
 * object and returns it only if the parts it reads have the right shape. A failure sets the
 * caller's problem text and returns nothing, so a half-filled object is not handed out; success
 * leaves problem as it was.
 */
#include "services/analytics/RemoteConfigFile.h"

#include "engine/datafile/JsonFile.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

namespace services::analytics {

namespace {

using Json = nlohmann::json;

// A missing member counts as success and leaves out untouched, so the id or variant stays empty.
// False means the member is there with another type, null included.
bool readText(const Json& object, const char* member, std::string& out, std::string& problem) {
    const auto it = object.find(member);
    if (it == object.end()) {
        return true;
    }
    if (!it->is_string()) {
        problem = std::string("\"abTest.") + member + "\" is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

} // namespace

std::optional<RemoteConfigFile> RemoteConfigFile::load(const std::filesystem::path& file,
                                                       std::string& problem) {
    std::error_code ec;
    // The error_code overload returns false instead of throwing when the path cannot be examined.
    if (!std::filesystem::is_regular_file(file, ec)) {
        problem = "file not found";
        return std::nullopt;
    }
    // The same limit as every data file: the text is read whole.
    if (std::filesystem::file_size(file, ec) > engine::datafile::JsonFile::kMaxBytes) {
        problem = "file too large";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "file cannot be read";
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parse(text, problem);
}

std::optional<RemoteConfigFile> RemoteConfigFile::parse(std::string_view text,
                                                        std::string& problem) {
    // The last argument turns parse exceptions off; bad input comes back as a discarded value
    // instead.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        problem = "not valid JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        problem = "the top level is not an object";
        return std::nullopt;
    }
    RemoteConfigFile result;
    if (const auto configs = json.find("configs"); configs != json.end()) {
        if (!configs->is_object()) {
            problem = "\"configs\" is not an object";
            return std::nullopt;
        }
        for (const auto& [key, value] : configs->items()) {
            if (value.is_string()) {
                result.configs_.emplace(key, value.get<std::string>());
            } else if (value.is_number() || value.is_boolean()) {
                // The text is written from the parsed value, not copied from the file: true gives
                // "true", but 1.50 gives "1.5".
                result.configs_.emplace(key, value.dump());
            } else {
                problem = "the value of \"" + key + "\" is not a text, number or boolean";
                return std::nullopt;
            }
        }
    }
    if (const auto abTest = json.find("abTest"); abTest != json.end()) {
        if (!abTest->is_object()) {
            problem = "\"abTest\" is not an object";
            return std::nullopt;
        }
        if (!readText(*abTest, "id", result.abTestingId_, problem) ||
            !readText(*abTest, "variant", result.abTestingVariantId_, problem)) {
            return std::nullopt;
        }
    }
    return result;
}

// The pointer leads into this object's map, so it must not outlive the object. A key with an empty
// text gives a pointer to an empty string, not null.
const std::string* RemoteConfigFile::find(std::string_view key) const {
    const auto it = configs_.find(key);
    return it != configs_.end() ? &it->second : nullptr;
}

} // namespace services::analytics
