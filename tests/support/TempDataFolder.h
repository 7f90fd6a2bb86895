#pragma once

#include "engine/device/Application.h"
#include "tests/support/TempDir.h"

#include <filesystem>

namespace climb::test {

// A fresh persistent data folder for one test; the previous folder is restored and this one
// removed afterwards.
class TempDataFolder {
public:
    TempDataFolder() : previous_(engine::device::Application::persistentDataPath()) {
        engine::device::Application::setPersistentDataPath(dir_.path());
    }
    ~TempDataFolder() { engine::device::Application::setPersistentDataPath(previous_); }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return dir_.path(); }

private:
    std::filesystem::path previous_;
    TempDir dir_{"climb-data"};
};

} // namespace climb::test
