#pragma once

#include "engine/core/DataAsset.h"
#include "engine/math/Color.h"
#include "engine/reflect/Reflected.h"
#include "engine/render/ShaderKind.h"

#include <cstdint>
#include <string>

namespace engine::render {

// How a surface looks: colour, shader kind, optional texture and draw order. Materials are
// shared data assets: every renderer that names one draws with it, so an edit reaches all of
// them. A renderer's material() gives a private copy instead (see Renderer).
class Material : public core::DataAsset {
public:
    CLIMB_REFLECTED(Material);

    Material() = default;
    explicit Material(const math::Color& color, ShaderKind shader = ShaderKind::Lit)
        : color_(color), shader_(shader) {}

    const math::Color& color() const { return color_; }
    void setColor(const math::Color& color);
    ShaderKind shader() const { return shader_; }
    void setShader(ShaderKind shader);
    // Texture name for the backend to resolve; empty for none.
    const std::string& texture() const { return texture_; }
    void setTexture(std::string texture);
    bool hasTexture() const { return !texture_.empty(); }
    // The queue set with setRenderQueue, or the shader's default when none (-1) was set.
    int renderQueue() const {
        return renderQueue_ >= 0 ? renderQueue_ : defaultRenderQueue(shader_);
    }
    int renderQueueSetting() const { return renderQueue_; }
    void setRenderQueue(int queue);
    bool isTransparent() const { return renderQueue() >= kFirstTransparentQueue; }

    // Copies every setting of `other` (not the name).
    void copyFrom(const Material& other);
    // A new material asset in the current world with the same settings, named "<name> (Instance)".
    Material& clone() const;

    // Bumped by every change; lets a backend refresh what it derived from the material.
    std::uint32_t version() const { return version_; }

private:
    void changed() { ++version_; }

    math::Color color_ = math::Color::white;
    ShaderKind shader_ = ShaderKind::Lit;
    std::string texture_;
    int renderQueue_ = -1;
    std::uint32_t version_ = 0;
};

} // namespace engine::render
