#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace services::analytics {

// Remote configuration values and the A/B test assignment, read from a JSON file:
//
//   {
//     "configs": {"Mode": "B", "JumpHeight": "1,234.5e-3", "Hard": true, "Lives": 3},
//     "abTest":  {"id": "fall_mode_2024", "variant": "B"}
//   }
//
// Both members are optional ({} is a valid, empty configuration). Config values are texts;
// numbers and booleans are accepted and kept as their JSON text ("3", "true"). Anything else
// (not JSON, not an object, a value that is null, a list or an object, an id that is not a
// text) makes the file malformed, and so does a file larger than any data file
// (engine::datafile::JsonFile::kMaxBytes). Unknown members are ignored.
class RemoteConfigFile {
public:
    // Reads and parses `file`; on failure returns nothing and sets `problem` to a short reason
    // (which never quotes the file's contents).
    static std::optional<RemoteConfigFile> load(const std::filesystem::path& file,
                                                std::string& problem);
    static std::optional<RemoteConfigFile> parse(std::string_view text, std::string& problem);

    // The value of `key`, or null when the file has none.
    const std::string* find(std::string_view key) const;
    std::size_t size() const { return configs_.size(); }
    const std::string& abTestingId() const { return abTestingId_; }
    const std::string& abTestingVariantId() const { return abTestingVariantId_; }

private:
    std::map<std::string, std::string, std::less<>> configs_;
    std::string abTestingId_;
    std::string abTestingVariantId_;
};

} // namespace services::analytics
