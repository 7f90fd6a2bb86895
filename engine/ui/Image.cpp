/*
 * Turns an image's rectangle, sprite and fill settings into quads or a triangle fan, and offers
 * the sprite's size to the layout as the preferred size. populate picks one shape by type, lets
 * ImageGeometry compute it and passes the result to the mesh builder with the colour and texture.
 * It changes no state of the image, so setters such as setFillAmount mark the vertices dirty to
 * have a new value drawn.
 */
#include "engine/ui/Image.h"

#include "engine/math/MathUtil.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshBuilder.h"

namespace engine::ui {

CLIMB_REFLECT_EXTERNAL(ImageType) {
    type.name("engine.ui.ImageType")
        .enumerator("Simple", ImageType::Simple)
        .enumerator("Sliced", ImageType::Sliced)
        .enumerator("Tiled", ImageType::Tiled)
        .enumerator("Filled", ImageType::Filled);
}

CLIMB_REFLECT_EXTERNAL(FillMethod) {
    type.name("engine.ui.FillMethod")
        .enumerator("Horizontal", FillMethod::Horizontal)
        .enumerator("Vertical", FillMethod::Vertical)
        .enumerator("Radial90", FillMethod::Radial90)
        .enumerator("Radial180", FillMethod::Radial180)
        .enumerator("Radial360", FillMethod::Radial360);
}

// The properties are bound to the setters rather than the fields, so a value written through them
// also marks the mesh dirty.
CLIMB_REFLECT(Image) {
    type.name("engine.ui.Image")
        .base<Graphic>()
        .property("sprite", &Image::sprite, &Image::setSprite)
        .property("type", &Image::type, &Image::setType)
        .property("fillMethod", &Image::fillMethod, &Image::setFillMethod)
        .property("fillOrigin", &Image::fillOrigin, &Image::setFillOrigin)
        .property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
        .property("fillClockwise", &Image::fillClockwise, &Image::setFillClockwise)
        .property("fillCenter", &Image::fillCenter, &Image::setFillCenter)
        .property("preserveAspect", &Image::preserveAspect, &Image::setPreserveAspect);
}

void Image::setFillAmount(float amount) {
    // 1.4 is stored as 1 and -0.2 as 0, so the fill geometry only gets a fraction of the whole.
    fillAmount_ = math::clamp01(amount);
    setVerticesDirty();
}

void Image::setNativeSize() {
    const Sprite* s = sprite_.get();
    RectTransform* rt = rectTransform();
    if (s == nullptr || rt == nullptr) {
        return;
    }
    const math::Vector2 size = s->size();
    rt->setSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    rt->setSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

float Image::preferredWidth() const {
    const Sprite* s = sprite_.get();
    // Without a sprite the preferred size is 0, so a plain coloured rectangle asks the layout for
    // no space.
    return s ? s->size().x : 0.0f;
}

float Image::preferredHeight() const {
    const Sprite* s = sprite_.get();
    return s ? s->size().y : 0.0f;
}

void Image::populate(UiMeshBuilder& builder) const {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) {
        return;
    }
    const Sprite* s = sprite_.get();
    // This is a view into the sprite's own string, so it holds only as long as that string is
    // alive and unchanged.
    const std::string_view texture = s ? std::string_view(s->texture) : std::string_view();
    const math::Rect uv = s ? s->uvRect() : math::Rect{0.0f, 0.0f, 1.0f, 1.0f};
    math::Rect r = rt->rect();
    // Sliced and Tiled without a sprite or border leave this false and end up at the plain quad
    // below.
    const bool sliced =
        (type_ == ImageType::Sliced || type_ == ImageType::Tiled) && s && s->hasBorder();
    // Done before the fill, so a filled image is cut from the fitted rectangle. Sliced images skip
    // it and cover the whole rectangle.
    if (preserveAspect_ && s && !sliced) {
        r = ImageGeometry::preserveAspect(r, s->size(), rt->pivot());
    }

    if (sliced) {
        std::array<UiQuad, 9> quads;
        // Only the first `count` quads are drawn; the array has room for all nine slices.
        const int count = ImageGeometry::sliced(r, uv, s->border, s->size(), fillCenter_, quads);
        for (int i = 0; i < count; ++i) {
            const UiQuad& q = quads[static_cast<std::size_t>(i)];
            builder.quad(q.positions, q.uvs, color(), texture);
        }
        return;
    }
    if (type_ == ImageType::Filled) {
        if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
            UiQuad q;
            // False means that nothing is left to draw, so no quad is added.
            if (ImageGeometry::linearFill(r, uv, fillMethod_, fillOrigin_, fillAmount_, q)) {
                builder.quad(q.positions, q.uvs, color(), texture);
            }
        } else {
            UiFan fan;
            ImageGeometry::radialFill(r, uv, fillMethod_, fillOrigin_, fillAmount_, fillClockwise_,
                                      fan);
            // The arrays have a fixed size, so the spans are limited to the points in use; a count
            // of 0 passes empty spans.
            const auto n = static_cast<std::size_t>(fan.count);
            builder.fan(std::span(fan.positions.data(), n), std::span(fan.uvs.data(), n), color(),
                        texture);
        }
        return;
    }
    const UiQuad q = ImageGeometry::quad(r, uv);
    builder.quad(q.positions, q.uvs, color(), texture);
}

} // namespace engine::ui
