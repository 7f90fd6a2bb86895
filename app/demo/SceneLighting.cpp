/*
 * Copies one component's reflected fields into the global render settings each time it is enabled.
 */
#include "SceneLighting.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/RenderSettings.h"

namespace demo {

// The settings are static, so the component enabled last wins, and a field changed afterwards
// shows up only at the next enabling.
void SceneLighting::onEnable() {
    using engine::render::RenderSettings;
    RenderSettings::setAmbientLight(ambient);
    RenderSettings::setFogEnabled(fog);
    RenderSettings::setFogColor(fogColor);
    RenderSettings::setFogRange(fogStart, fogEnd);
}

CLIMB_REFLECT(SceneLighting) {
    type.name("demo.SceneLighting")
        .base<engine::core::Component>()
        .field("ambient", &SceneLighting::ambient)
        .field("fog", &SceneLighting::fog)
        .field("fogColor", &SceneLighting::fogColor)
        .field("fogStart", &SceneLighting::fogStart)
        .field("fogEnd", &SceneLighting::fogEnd);
}

} // namespace demo
