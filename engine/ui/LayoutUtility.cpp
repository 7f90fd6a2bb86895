/*
 * Answers size questions by asking the layout sources on a rectangle's object and merging their
 * replies into one number per axis. The three size queries differ in the getter they pass to one
 * shared search, and the preferred size is also raised to the minimum. Nothing is stored here, so
 * a result reflects what the sources report at the time of the call.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutSource.h"

#include <algorithm>
#include <climits>

namespace engine::ui {

namespace {

// Picks the winning value for one getter. With replies of 120 at priority 0, -1 at priority 1 and
// 80 at priority 0, the result is 120: the negative reply drops out and the two equals yield the
// larger.
template <class Getter>
float property(const RectTransform& rect, Getter getter) {
    float best = 0.0f;
    int bestPriority = INT_MIN;
    const UiParts& parts = rect.parts();
    for (int i = 0; i < parts.sourceCount; ++i) {
        const LayoutSource* source = parts.sources[static_cast<std::size_t>(i)];
        if (!source->isLayoutActive()) {
            continue;
        }
        const float value = getter(*source);
        // Tested before the priority is looked at, so a high-priority source without an opinion
        // does not hide the lower ones. Zero counts as an opinion and can win.
        if (value < 0.0f) {
            continue;
        }
        const int priority = source->layoutPriority();
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
        } else if (priority == bestPriority) {
            best = std::max(best, value);
        }
    }
    return best;
}

} // namespace

float LayoutUtility::minSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal
               ? property(rect, [](const LayoutSource& s) { return s.minWidth(); })
               : property(rect, [](const LayoutSource& s) { return s.minHeight(); });
}

float LayoutUtility::preferredSize(const RectTransform& rect, Axis axis) {
    const float preferred =
        axis == Axis::Horizontal
            ? property(rect, [](const LayoutSource& s) { return s.preferredWidth(); })
            : property(rect, [](const LayoutSource& s) { return s.preferredHeight(); });
    // A preferred size of 50 with a minimum of 80 is reported as 80.
    return std::max(preferred, minSize(rect, axis));
}

float LayoutUtility::flexibleSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal
               ? property(rect, [](const LayoutSource& s) { return s.flexibleWidth(); })
               : property(rect, [](const LayoutSource& s) { return s.flexibleHeight(); });
}

// A disabled element has no effect here, even with its flag set.
bool LayoutUtility::ignoresLayout(const RectTransform& rect) {
    const auto* element = rect.parts().layoutElement;
    return element && element->isActiveAndEnabled() && element->ignoreLayout;
}

} // namespace engine::ui
