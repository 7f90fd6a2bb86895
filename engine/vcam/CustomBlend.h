#pragma once

#include "engine/reflect/Reflected.h"
#include "engine/vcam/BlendDefinition.h"

#include <string>
#include <string_view>

namespace engine::vcam {

// The blend to use between two cameras named by their scene objects' names; "*" names any
// camera.
struct CustomBlend {
    CLIMB_REFLECTED(CustomBlend);

    static constexpr std::string_view kAnyCamera = "*";

    std::string from = std::string(kAnyCamera);
    std::string to = std::string(kAnyCamera);
    BlendDefinition blend;
};

} // namespace engine::vcam
