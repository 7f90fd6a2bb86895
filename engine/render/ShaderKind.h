#pragma once

#include "engine/reflect/Reflected.h"

namespace engine::render {

// How a backend shades a material. Transparent kinds are blended and drawn after opaque ones.
enum class ShaderKind {
    Lit,               // diffuse lighting from the directional light plus ambient
    Unlit,             // colour (and texture) only
    Transparent,       // lit, alpha blended
    ParticlesAlpha,    // unlit, alpha blended, camera-facing quads
    ParticlesAdditive, // unlit, added to what is behind
};

CLIMB_REFLECT_EXTERNAL(ShaderKind);

// Render queues: lower draws first. Values from kTransparentQueue up are sorted back to front.
inline constexpr int kGeometryQueue = 2000;
inline constexpr int kAlphaTestQueue = 2450;
inline constexpr int kTransparentQueue = 3000;
inline constexpr int kOverlayQueue = 4000;

constexpr int defaultRenderQueue(ShaderKind kind) {
    switch (kind) {
    case ShaderKind::Lit:
    case ShaderKind::Unlit:
        return kGeometryQueue;
    case ShaderKind::Transparent:
    case ShaderKind::ParticlesAlpha:
    case ShaderKind::ParticlesAdditive:
        return kTransparentQueue;
    }
    return kGeometryQueue;
}

// Queues at or above this value are blended and sorted back to front.
inline constexpr int kFirstTransparentQueue = 2500;

} // namespace engine::render
