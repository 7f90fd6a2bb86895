/*
 * Keeps one process-wide block of lighting and fog values behind static getters and setters. Every
 * accessor goes through the same function-local instance, so a write is seen by the next read,
 * with no change notification.
 */
#include "engine/render/RenderSettings.h"

namespace engine::render {

namespace {

struct Settings {
    math::Color ambient{0.2f, 0.2f, 0.2f, 1.0f};
    bool fog = false;
    math::Color fogColor = math::Color::gray;
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
};

// Built on the first call, so it is usable even from another static's initialiser.
Settings& settings() {
    static Settings s;
    return s;
}

} // namespace

math::Color RenderSettings::ambientLight() {
    return settings().ambient;
}

void RenderSettings::setAmbientLight(const math::Color& color) {
    settings().ambient = color;
}

bool RenderSettings::fogEnabled() {
    return settings().fog;
}

void RenderSettings::setFogEnabled(bool enabled) {
    settings().fog = enabled;
}

math::Color RenderSettings::fogColor() {
    return settings().fogColor;
}

void RenderSettings::setFogColor(const math::Color& color) {
    settings().fogColor = color;
}

float RenderSettings::fogStart() {
    return settings().fogStart;
}

float RenderSettings::fogEnd() {
    return settings().fogEnd;
}

void RenderSettings::setFogRange(float start, float end) {
    settings().fogStart = start;
    settings().fogEnd = end;
}

// Assigns a fresh Settings, so its member initialisers are the single source of defaults; the fog
// colour and the 0 to 300 range are restored too.
void RenderSettings::reset() {
    settings() = Settings{};
}

} // namespace engine::render
