#pragma once

#include "engine/math/Color.h"

namespace engine::render {

// Scene-wide lighting and fog, read by the backend every frame. Static; main thread only.
class RenderSettings {
public:
    static math::Color ambientLight();
    static void setAmbientLight(const math::Color& color);

    // Linear fog between fogStart and fogEnd (view distances) when enabled.
    static bool fogEnabled();
    static void setFogEnabled(bool enabled);
    static math::Color fogColor();
    static void setFogColor(const math::Color& color);
    static float fogStart();
    static float fogEnd();
    static void setFogRange(float start, float end);

    // Back to the defaults: ambient (0.2, 0.2, 0.2), no fog.
    static void reset();
};

} // namespace engine::render
