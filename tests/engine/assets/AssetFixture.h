#pragma once

#include "../support/EngineFixture.h"
#include "AssetTestTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <string>

namespace assettest {

// An engine reading assets from a fresh temporary folder that tests fill with files.
class AssetFixture : public engine::testing::EngineFixture {
protected:
    AssetFixture() {
        registerTypes();
        g_created.clear();
    }

    void write(const std::string& relative, const std::string& text) {
        root_.write(relative, text);
    }
    // Starts reading the folder on first use (after the files a test needs are written).
    engine::assets::AssetDatabase& assets() {
        return engine_.assets() ? *engine_.assets() : engine_.useAssets(root_.path());
    }

    climb::test::TempDir root_{"climb-assets"};
};

} // namespace assettest
