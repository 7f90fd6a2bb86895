/*
 * Collects the children to arrange, stores the totals reported upward and turns alignment and
 * padding into child positions. The horizontal input pass must run first, because it alone fills
 * the child list that both axes share.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/LayoutUtility.h"

namespace engine::ui {

CLIMB_REFLECT(LayoutGroup) {
    type.name("engine.ui.LayoutGroup");
    type.base<core::Component>()
        .field("padding", &LayoutGroup::padding)
        .field("childAlignment", &LayoutGroup::childAlignment);
}

// The list holds raw pointers and is rebuilt on each call, so it reflects the hierarchy only as of
// the last horizontal pass.
void LayoutGroup::calculateLayoutInputHorizontal() {
    children_.clear();
    for (core::Transform* child : transform().children()) {
        RectTransform* rt = RectTransform::of(*child);
        if (rt == nullptr || !child->sceneObject().activeInHierarchy() ||
            LayoutUtility::ignoresLayout(*rt)) {
            continue;
        }
        children_.push_back(rt);
    }
}

bool LayoutGroup::settingsChanged() {
    return refreshCopy(seen_, std::tuple(padding, childAlignment));
}

void LayoutGroup::setLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    const auto i = static_cast<std::size_t>(axis);
    totalMin_[i] = min;
    totalPreferred_[i] = preferred;
    totalFlexible_[i] = flexible;
}

float LayoutGroup::alignmentOnAxis(int axis) const {
    const math::Vector2 fractions = anchorFractions(childAlignment);
    return axis == 0 ? fractions.x : fractions.y;
}

// With a width of 200, padding 10 left and 30 right, 100 required and centred alignment, inner is
// 160, surplus 60 and the result 10 + 30 = 40. Content that is too long makes surplus negative, so
// centred or far alignment moves the start before the padding.
float LayoutGroup::startOffset(int axis, float requiredSpace) const {
    const RectTransform* r = rect();
    const math::Rect box = r ? r->rect() : math::Rect{};
    const float size = axis == 0 ? box.width : box.height;
    const float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    const float surplus = inner - requiredSpace;
    return (axis == 0 ? padding.left : padding.top) + surplus * alignmentOnAxis(axis);
}

void LayoutGroup::setChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.setInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

void LayoutGroup::setChildAlongAxis(RectTransform& child, int axis, float pos) {
    // The size is read before the anchors change, since a stretched child's size depends on them.
    const math::Rect r = child.rect();
    setChildAlongAxis(child, axis, pos, axis == 0 ? r.width : r.height);
}

} // namespace engine::ui
