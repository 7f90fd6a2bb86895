/*
 * Derives a sprite's canvas size and texture coordinates from its region and texture size, with
 * fallbacks for when either is empty.
 */
#include "engine/ui/Sprite.h"

#include "engine/reflect/Reflect.h"

namespace engine::ui {

CLIMB_REFLECT(Sprite) {
    type.name("engine.ui.Sprite")
        .base<core::DataAsset>()
        .field("texture", &Sprite::texture)
        .field("rect", &Sprite::rect)
        .field("textureSize", &Sprite::textureSize)
        .field("border", &Sprite::border);
}

math::Vector2 Sprite::size() const {
    if (rect.width > 0.0f && rect.height > 0.0f) {
        return rect.size();
    }
    return textureSize;
}

math::Rect Sprite::uvRect() const {
    if (textureSize.x <= 0.0f || textureSize.y <= 0.0f || rect.width <= 0.0f ||
        rect.height <= 0.0f) {
        return {0.0f, 0.0f, 1.0f, 1.0f};
    }
    // A region at (32, 0) of 32 by 64 in a 128 by 64 texture gives (0.25, 0, 0.25, 1).
    return {rect.x / textureSize.x, rect.y / textureSize.y, rect.width / textureSize.x,
            rect.height / textureSize.y};
}

// One positive side is enough.
bool Sprite::hasBorder() const {
    return border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f;
}

} // namespace engine::ui
