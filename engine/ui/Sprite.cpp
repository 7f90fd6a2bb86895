#include "engine/ui/Sprite.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/UiReflection.h"

namespace engine::ui {

namespace {

math::Vector4 rectAsVector(const Sprite& sprite) {
    return {sprite.rect.x, sprite.rect.y, sprite.rect.width, sprite.rect.height};
}

void setRectFromVector(Sprite& sprite, math::Vector4 v) {
    sprite.rect = {v.x, v.y, v.z, v.w};
}

} // namespace

CLIMB_REFLECT(Sprite) {
    type.name("engine.ui.Sprite")
        .field("texture", &Sprite::texture)
        // x, y, width, height
        .property("rect", &rectAsVector, &setRectFromVector)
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
    return {rect.x / textureSize.x, rect.y / textureSize.y, rect.width / textureSize.x,
            rect.height / textureSize.y};
}

bool Sprite::hasBorder() const {
    return border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f;
}

} // namespace engine::ui
