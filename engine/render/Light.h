#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflected.h"

#include <span>

namespace engine::render {

enum class LightType { Directional };
CLIMB_REFLECT_EXTERNAL(LightType);

// A light source. A directional light shines along its transform's forward (+z) everywhere.
class Light : public core::Component {
public:
    CLIMB_REFLECTED(Light);

    Light() = default;
    ~Light() override;

    LightType type = LightType::Directional;
    math::Color color = math::Color::white;
    float intensity = 1.0f;
    bool castShadows = false;

    // Unit direction the light travels in (world space).
    math::Vector3 direction() const;
    // color * intensity.
    math::Color radiance() const { return color * intensity; }

    // Enabled lights on active scene objects, in the order they were enabled.
    static std::span<Light* const> all();
    // The first of them that is directional, or null.
    static Light* mainDirectional();

protected:
    bool receivesFrameSteps() const override { return false; }
    void onEnable() override;
    void onDisable() override;

private:
    bool listed_ = false;
};

} // namespace engine::render
