#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace climb_fuzz {

// A private temporary folder for one fuzzing process, removed with it. The loaders under test
// read files, so every input is written here first.
class FuzzFolder {
public:
    explicit FuzzFolder(std::string_view prefix);
    ~FuzzFolder();
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Replaces the file at `relative` (folders are made as needed).
    void write(const std::filesystem::path& relative, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

} // namespace climb_fuzz
