/*
 * Changes a material's settings and counts each change in its version, so that code holding data
 * derived from it can tell when to refresh. Setting an equal value counts too.
 */
#include "engine/render/Material.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace engine::render {

void Material::setColor(const math::Color& color) {
    color_ = color;
    changed();
}

void Material::setShader(ShaderKind shader) {
    shader_ = shader;
    changed();
}

void Material::setTexture(std::string texture) {
    texture_ = std::move(texture);
    changed();
}

void Material::setRenderQueue(int queue) {
    renderQueue_ = queue;
    changed();
}

// Writes the fields directly, so the whole copy counts as one change. The version of the other
// material is not taken over.
void Material::copyFrom(const Material& other) {
    color_ = other.color_;
    shader_ = other.shader_;
    texture_ = other.texture_;
    renderQueue_ = other.renderQueue_;
    changed();
}

Material& Material::clone() const {
    auto& copy = core::World::current().createDataAsset<Material>();
    copy.setName(name() + " (Instance)");
    copy.copyFrom(*this);
    copy.notifyLoaded();
    return copy;
}

CLIMB_REFLECT_EXTERNAL(ShaderKind) {
    type.enumerator("Lit", ShaderKind::Lit)
        .enumerator("Unlit", ShaderKind::Unlit)
        .enumerator("Transparent", ShaderKind::Transparent)
        .enumerator("ParticlesAlpha", ShaderKind::ParticlesAlpha)
        .enumerator("ParticlesAdditive", ShaderKind::ParticlesAdditive);
}

// renderQueue is read through the raw setting, so an unset queue stays -1 and keeps following the
// shader instead of being fixed at the current default.
CLIMB_REFLECT(Material) {
    type.base<core::DataAsset>()
        .property("color", &Material::color, &Material::setColor)
        .property("shader", &Material::shader, &Material::setShader)
        .property("texture", &Material::texture, &Material::setTexture)
        .property("renderQueue", &Material::renderQueueSetting, &Material::setRenderQueue);
}

} // namespace engine::render
