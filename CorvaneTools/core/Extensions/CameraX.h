#pragma once

#include "engine/render/Camera.h"

#include <string_view>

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

    // The same with the single bit of a layer named in the engine's layer names. A name no
    // layer has logs "Unable to find layer <name>!" and changes nothing (includes: false),
    // rather than touching some other layer's bit.
    static void LayerCullingShow(Camera& cam, std::string_view layerName);
    static void LayerCullingHide(Camera& cam, std::string_view layerName);
    static bool LayerCullingIncludes(const Camera& cam, std::string_view layerName);
};

} // namespace CorvaneTools::Core::Extensions
