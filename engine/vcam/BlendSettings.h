#pragma once

#include "engine/core/DataAsset.h"
#include "engine/reflect/Reflected.h"
#include "engine/vcam/CustomBlend.h"

#include <string_view>
#include <vector>

namespace engine::vcam {

// Per-pair blends that override a brain's default blend.
class BlendSettings : public core::DataAsset {
public:
    CLIMB_REFLECTED(BlendSettings);

    std::vector<CustomBlend> blends;

    // The blend for a switch from the camera named `from` (empty when there is no outgoing
    // camera) to the one named `to`, or null when no entry applies. An entry naming both
    // cameras wins over one naming only the outgoing camera, which wins over one naming only
    // the incoming camera, which wins over "*" to "*"; among equals the first entry wins.
    const BlendDefinition* find(std::string_view from, std::string_view to) const;
};

} // namespace engine::vcam
