#pragma once

#include "engine/core/SceneManager.h"

namespace engine::assets {

class AssetDatabase;

// Loads scene files ({"objects": [...]}, see HierarchyReader) for the scene manager. Scene paths
// are relative to the asset root.
class SceneFileLoader final : public core::SceneLoader {
public:
    explicit SceneFileLoader(AssetDatabase& database) : database_(database) {}

    std::unique_ptr<core::PreparedScene> prepare(const std::string& path) override;
    void build(core::PreparedScene& prepared, core::Scene& scene) override;

private:
    AssetDatabase& database_;
};

} // namespace engine::assets
