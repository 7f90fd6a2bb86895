#pragma once

#include "../support/EngineFixture.h"
#include "AssetTestTypes.h"
#include "engine/assets/AssetDatabase.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace assettest {

// An engine reading assets from a fresh temporary folder that tests fill with files.
class AssetFixture : public engine::testing::EngineFixture {
protected:
    AssetFixture() {
        registerTypes();
        g_created.clear();
        root_ = std::filesystem::temp_directory_path() /
                ("climb-assets-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~AssetFixture() override { std::filesystem::remove_all(root_); }

    void write(const std::string& relative, const std::string& text) {
        std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Starts reading the folder on first use (after the files a test needs are written).
    engine::assets::AssetDatabase& assets() {
        return engine_.assets() ? *engine_.assets() : engine_.useAssets(root_);
    }

    std::filesystem::path root_;
};

} // namespace assettest
