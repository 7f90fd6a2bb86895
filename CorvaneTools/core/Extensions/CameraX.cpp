/*
 * Turns a layer name into a one-bit mask and passes it to the integer overloads in the header,
 * which do the actual work on the culling mask. A name that resolves to no layer stops here,
 * before the camera is touched.
 */
#include "CorvaneTools/core/Extensions/CameraX.h"

#include "engine/core/LayerNames.h"
#include "engine/log/Log.h"

#include <optional>
#include <string>

namespace CorvaneTools::Core::Extensions {

namespace {

// The named layer's bit, or none (logged) when no layer has that name.
std::optional<int> layerBit(std::string_view layerName) {
    const int layer = engine::core::LayerNames::nameToLayer(layerName);
    if (layer < 0) {
        engine::log::Log::error("Unable to find layer " + std::string(layerName) + "!");
        return std::nullopt;
    }
    // Shifting an unsigned 1 lets layer 31 reach the top bit without signed overflow; layer 3
    // gives 8.
    return static_cast<int>(1u << static_cast<unsigned>(layer));
}

} // namespace

void CameraX::LayerCullingShow(Camera& cam, std::string_view layerName) {
    if (std::optional<int> bit = layerBit(layerName)) {
        LayerCullingShow(cam, *bit);
    }
}

void CameraX::LayerCullingHide(Camera& cam, std::string_view layerName) {
    if (std::optional<int> bit = layerBit(layerName)) {
        LayerCullingHide(cam, *bit);
    }
}

bool CameraX::LayerCullingIncludes(const Camera& cam, std::string_view layerName) {
    std::optional<int> bit = layerBit(layerName);
    return bit && LayerCullingIncludes(cam, *bit);
}

} // namespace CorvaneTools::Core::Extensions
