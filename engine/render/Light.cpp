/*
 * Keeps a list of the enabled lights, in enabling order, which the static queries read. The span
 * from all() views that list directly, so enabling or disabling a light while holding the span can
 * invalidate it.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <vector>

namespace engine::render {

namespace {

std::vector<Light*>& registry() {
    static std::vector<Light*> lights;
    return lights;
}

} // namespace

// Takes the light off the list so that no dangling pointer stays in it.
Light::~Light() {
    onDisable();
}

math::Vector3 Light::direction() const {
    return transform().forward().normalized();
}

std::span<Light* const> Light::all() {
    return registry();
}

// With A and then B enabled, switching A off and on again makes B the main light.
Light* Light::mainDirectional() {
    for (Light* light : registry()) {
        if (light->type == LightType::Directional) {
            return light;
        }
    }
    return nullptr;
}

void Light::onEnable() {
    if (!listed_) {
        listed_ = true;
        registry().push_back(this);
    }
}

void Light::onDisable() {
    if (listed_) {
        listed_ = false;
        std::erase(registry(), this);
    }
}

CLIMB_REFLECT_EXTERNAL(LightType) {
    type.enumerator("Directional", LightType::Directional);
}

CLIMB_REFLECT(Light) {
    type.base<core::Component>()
        .field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("castShadows", &Light::castShadows);
}

} // namespace engine::render
