#pragma once

#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

// Simple: the sprite stretched over the rectangle. Sliced: nine-slice by the sprite's borders
// (Simple without borders). Tiled: drawn like Sliced (tiling is not supported). Filled: a part
// of the picture, by fillMethod, fillOrigin and fillAmount.
enum class ImageType { Simple, Sliced, Tiled, Filled };
CLIMB_REFLECT_EXTERNAL(ImageType);
CLIMB_REFLECT_EXTERNAL(FillMethod);

// A picture or a plain coloured rectangle (no sprite).
//
// Filled images are drawn as the filled part only: horizontal and vertical fills as the quad
// cut at the fill edge (texture coordinates cut alike), radial fills as a triangle fan around
// the centre of the sweep. fillOrigin is the int of OriginHorizontal, OriginVertical,
// Origin90, Origin180 or Origin360 for the fill method.
class Image : public Graphic, public LayoutSource {
public:
    CLIMB_REFLECTED(Image);

    const object::Ref<Sprite>& sprite() const { return sprite_; }
    void setSprite(object::Ref<Sprite> sprite) {
        sprite_ = sprite;
        setVerticesDirty();
        setLayoutDirty();
    }
    ImageType type() const { return type_; }
    void setType(ImageType type) {
        type_ = type;
        setVerticesDirty();
    }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) {
        fillMethod_ = method;
        setVerticesDirty();
    }
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) {
        fillOrigin_ = origin;
        setVerticesDirty();
    }
    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void setFillAmount(float amount);
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool value) {
        fillClockwise_ = value;
        setVerticesDirty();
    }
    bool fillCenter() const { return fillCenter_; }
    void setFillCenter(bool value) {
        fillCenter_ = value;
        setVerticesDirty();
    }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool value) {
        preserveAspect_ = value;
        setVerticesDirty();
    }

    // Sizes the rectangle to the sprite's size.
    void setNativeSize();

    void populate(UiMeshBuilder& builder) const override;

    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;
    bool isLayoutActive() const override { return isActiveAndEnabled(); }

private:
    object::Ref<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool fillCenter_ = true;
    bool preserveAspect_ = false;
};

} // namespace engine::ui
