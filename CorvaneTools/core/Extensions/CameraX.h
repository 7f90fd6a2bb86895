#pragma once

#include "engine/render/Camera.h"

namespace CorvaneTools::Core::Extensions {

// Layer masks of a camera's culling mask.
class CameraX {
public:
    using Camera = engine::render::Camera;

    // Adds / removes the mask's bits.
    static void LayerCullingShow(Camera& cam, int layerMask) { cam.cullingMask |= layerMask; }
    static void LayerCullingHide(Camera& cam, int layerMask) { cam.cullingMask &= ~layerMask; }
    // (culling mask AND layerMask) > 0 as a signed 32-bit value: whenever bit 31 is among the
    // shared bits the result reads as not included.
    static bool LayerCullingIncludes(const Camera& cam, int layerMask) {
        return (cam.cullingMask & layerMask) > 0;
    }
};

} // namespace CorvaneTools::Core::Extensions
