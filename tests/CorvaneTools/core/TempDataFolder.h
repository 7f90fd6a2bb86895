/*
 * Gives a test its own persistent data folder for as long as the object lives, plus helpers to
 * read and write whole files byte for byte. The application path is process-wide state, so nested
 * instances must end in reverse order to restore it correctly.
 */
#pragma once

#include "engine/device/Application.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace corvane_test {

// A fresh persistent data folder for one test; the previous folder is restored and this one
// removed afterwards.
class TempDataFolder {
public:
    TempDataFolder() : previous_(engine::device::Application::persistentDataPath()) {
        // mkdtemp overwrites the XXXXXX in place, so the pattern needs a writable buffer.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "corvane-core-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
        // Set last: if the constructor throws, no destructor runs, and the application path is
        // still the old one.
        engine::device::Application::setPersistentDataPath(path_);
    }
    ~TempDataFolder() {
        engine::device::Application::setPersistentDataPath(previous_);
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would restore the path and delete the folder a second time.
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write(const std::filesystem::path& file, const std::string& text) {
        // The temporary stream closes at the end of this statement, so a read() that follows sees
        // the full text.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

} // namespace corvane_test
