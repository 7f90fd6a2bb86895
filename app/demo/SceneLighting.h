#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/reflect/Reflected.h"

namespace demo {

// Sets the scene-wide ambient light and fog when the scene starts.
class SceneLighting : public engine::core::Component {
public:
    CLIMB_REFLECTED(SceneLighting);
    engine::math::Color ambient{0.35f, 0.37f, 0.45f, 1.0f};
    bool fog = false;
    engine::math::Color fogColor{0.5f, 0.5f, 0.55f, 1.0f};
    float fogStart = 20.0f;
    float fogEnd = 60.0f;

protected:
    void onEnable() override;
    bool receivesFrameSteps() const override { return false; }
};

} // namespace demo
