#pragma once

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"

#include <string>
#include <vector>

// Small registered classes the asset tests build from files.
namespace assettest {

// Inline, so every source file that includes this header shares one log; the asset fixture clears
// it before each test.
inline std::vector<std::string> g_created;

struct Spacing : engine::core::DataAsset {
    CLIMB_REFLECTED(Spacing);
    float value = 1.0f;
    engine::object::Ref<Spacing> other;
};

// Its identity must come from its file (a fresh one at each load would lose what is keyed by it).
struct Identified : engine::core::DataAsset {
    CLIMB_REFLECTED(Identified);
    std::string guid = "fresh";
    std::string label;
};

struct Step : engine::core::Component {
    CLIMB_REFLECTED(Step);
    int index = 0;
    std::string label;
    engine::object::Ref<Step> next;
    engine::object::Ref<Spacing> spacing;
    engine::object::Ref<engine::core::Transform> side;
    engine::object::Ref<engine::core::SceneObject> outside;

protected:
    // Logging the label also shows whether the fields were filled in before this call.
    void onCreate() override { g_created.push_back("Step:" + label); }
};

struct Ladder : engine::core::Component {
    CLIMB_REFLECTED(Ladder);
    static constexpr int kExecutionOrder = -1000;
    engine::object::Ref<Step> stepTemplate;
    std::vector<engine::object::Ref<Step>> steps;

protected:
    void onCreate() override { g_created.push_back("Ladder"); }
};

void registerTypes();

} // namespace assettest
