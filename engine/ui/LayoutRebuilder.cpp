/*
 * Finds the objects where layout has to start and runs the four steps of a rebuild on each.
 * calculate() gathers sizes from the leaves up, and control() applies them from the top down, so a
 * parent knows what its children need before it sizes them. Both recurse, but they stop at
 * different places: calculate() goes down through active groups, control() through active
 * controllers.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

bool hasActiveGroup(const core::Transform& t) {
    const RectTransform* rect = RectTransform::of(t);
    const LayoutGroup* group = rect ? rect->parts().layoutGroup : nullptr;
    return group && group->isLayoutActive();
}

bool hasActiveController(const RectTransform& rect) {
    const UiParts& parts = rect.parts();
    for (int i = 0; i < parts.controllerCount; ++i) {
        if (parts.controllers[static_cast<std::size_t>(i)]->isLayoutActive()) {
            return true;
        }
    }
    return false;
}

// Children come first because a group's own totals are built from what its children report.
// Without an active group here nothing on this object adds up its children, so the descent ends,
// but the object's own sources still run.
void calculate(RectTransform& rect, int axis) {
    if (!rect.sceneObject().activeInHierarchy()) {
        return;
    }
    if (hasActiveGroup(rect)) {
        for (core::Transform* child : rect.children()) {
            if (RectTransform* rc = RectTransform::of(*child)) {
                calculate(*rc, axis);
            }
        }
    }
    const UiParts& parts = rect.parts();
    for (int i = 0; i < parts.sourceCount; ++i) {
        LayoutSource* source = parts.sources[static_cast<std::size_t>(i)];
        if (!source->isLayoutActive()) {
            continue;
        }
        if (axis == 0) {
            source->calculateLayoutInputHorizontal();
        } else {
            source->calculateLayoutInputVertical();
        }
    }
}

// Applies one axis to this object and then to its children, which may depend on the size just set
// here. A plain object between two groups ends the descent, so forcing a rebuild of the upper
// group leaves the lower one alone.
void control(RectTransform& rect, int axis) {
    if (!rect.sceneObject().activeInHierarchy() || !hasActiveController(rect)) {
        return; // deeper controllers are roots of their own
    }
    const UiParts& parts = rect.parts();
    // Two rounds over the same controllers: those that size their own object run first, so that a
    // group then distributes the final size among its children.
    for (int selfFirst = 1; selfFirst >= 0; --selfFirst) {
        for (int i = 0; i < parts.controllerCount; ++i) {
            LayoutController* controller = parts.controllers[static_cast<std::size_t>(i)];
            if (!controller->isLayoutActive() ||
                controller->isSelfController() != (selfFirst == 1)) {
                continue;
            }
            if (axis == 0) {
                controller->setLayoutHorizontal();
            } else {
                controller->setLayoutVertical();
            }
        }
    }
    for (core::Transform* child : rect.children()) {
        if (RectTransform* rc = RectTransform::of(*child)) {
            control(*rc, axis);
        }
    }
}

// An object whose parent has an active group is skipped as a root, because the rebuild that covers
// the parent reaches it. The walk still goes on below it, to find groups separated from that
// rebuild by plain objects.
void rebuildRoots(RectTransform& rect) {
    if (!rect.sceneObject().activeInHierarchy()) {
        return;
    }
    const core::Transform* parent = rect.parent();
    if (hasActiveController(rect) && (parent == nullptr || !hasActiveGroup(*parent))) {
        LayoutRebuilder::forceRebuildLayoutImmediate(rect);
    }
    for (core::Transform* child : rect.children()) {
        if (RectTransform* rc = RectTransform::of(*child)) {
            rebuildRoots(*rc);
        }
    }
}

} // namespace

void LayoutRebuilder::forceRebuildLayoutImmediate(RectTransform& rect) {
    // The order matters: widths must be in place before the vertical inputs are calculated, as a
    // height may depend on them.
    calculate(rect, 0);
    control(rect, 0);
    calculate(rect, 1);
    control(rect, 1);
}

void LayoutRebuilder::rebuildSubtree(RectTransform& root) {
    rebuildRoots(root);
}

} // namespace engine::ui
