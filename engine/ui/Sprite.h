#pragma once

#include "engine/core/DataAsset.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/reflect/Reflected.h"

#include <string>

namespace engine::ui {

// A picture for images: a region of a texture, with optional borders for nine-slicing.
// Pixels of the texture, origin bottom-left, y up; one sprite pixel is one canvas unit.
class Sprite : public core::DataAsset {
public:
    CLIMB_REFLECTED(Sprite);

    // Name the backend loads the texture by (a packaged image path or key).
    std::string texture;
    // Region in texture pixels; an empty region means the whole texture.
    math::Rect rect;
    // Size of the whole texture in pixels; zero when unknown (then uvRect is the whole texture).
    math::Vector2 textureSize;
    // Slicing borders in pixels: left, bottom, right, top.
    math::Vector4 border;

    // Size in canvas units: the region's size, or the texture's when the region is empty.
    math::Vector2 size() const;
    // The region in texture coordinates, (0, 0) bottom-left to (1, 1) top-right.
    math::Rect uvRect() const;
    bool hasBorder() const;
};

} // namespace engine::ui
