/*
 * Resizes the object's own rectangle to the size LayoutUtility reports for it, one axis per call.
 * Both layout entry points go through fit, so width and height can follow different modes.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/LayoutUtility.h"

namespace engine::ui {

CLIMB_REFLECT_EXTERNAL(FitMode) {
    type.name("engine.ui.FitMode")
        .enumerator("Unconstrained", FitMode::Unconstrained)
        .enumerator("MinSize", FitMode::MinSize)
        .enumerator("PreferredSize", FitMode::PreferredSize);
}

CLIMB_REFLECT(ContentSizeFitter) {
    type.name("engine.ui.ContentSizeFitter");
    type.base<core::Component>()
        .field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::setLayoutHorizontal() {
    fit(0, horizontalFit);
}

void ContentSizeFitter::setLayoutVertical() {
    fit(1, verticalFit);
}

// The modes are plain public fields, so changes are found by comparing them with the copy in
// seen_.
bool ContentSizeFitter::settingsChanged() {
    return refreshCopy(seen_, std::tuple(horizontalFit, verticalFit));
}

void ContentSizeFitter::fit(int axis, FitMode mode) {
    RectTransform* rt = RectTransform::of(transform());
    // Unconstrained writes nothing, which leaves that axis at whatever size it already has.
    if (rt == nullptr || mode == FitMode::Unconstrained) {
        return;
    }
    const Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
    const float size = mode == FitMode::MinSize ? LayoutUtility::minSize(*rt, a)
                                                : LayoutUtility::preferredSize(*rt, a);
    rt->setSizeWithCurrentAnchors(a, size);
}

} // namespace engine::ui
