#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiDrawList.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine::core {
class Transform;
}

namespace engine::ui {

class Canvas;
class Graphic;

// The UI's per-world bookkeeping: the enabled canvases, the layout pass, hit testing and the
// draw list.
//
// Frame: the EventSystem's early per-frame step runs the layout pass and collects the hit
// targets before it dispatches touches; at the end of the frame (registered end-of-frame
// work, before screen captures are served and before deferred destruction) the layout pass
// runs again and the draw list is rebuilt. A renderer draws drawList() after the frame; one
// that wants changes made by later end-of-frame work calls buildDrawList() itself.
//
// The layout pass: every root screen-space canvas is fitted to the screen (CanvasScaler),
// every rectangle's local position brought in line with its anchors, and every layout group
// and size fitter under every canvas rebuilt (horizontal, then vertical). It runs over all
// canvases every time; unchanged layouts change nothing.
class UiSystem {
public:
    static UiSystem& instance();

    // Called by canvases when enabled and disabled; returns the enable sequence.
    std::uint64_t addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    std::span<Canvas* const> canvases() const { return canvases_; }

    void updateLayout();
    // Layout pass, then the draw list of this moment.
    const UiDrawList& buildDrawList();
    const UiDrawList& drawList() const { return drawList_; }

    // Hit testing: the topmost raycast-target graphic at a screen point in a screen-space
    // layer that has a GraphicRaycaster, skipping subtrees of canvas groups that do not block
    // raycasts, inactive or disabled objects, and points outside rect masks. Targets are
    // collected once per frame on first use (the EventSystem does it early in the frame).
    Graphic* raycast(math::Vector2 screenPoint);
    void collectRaycastTargets();

    // The drawing layers of the last build or collection, in drawing order.
    std::span<Canvas* const> layers() const { return layers_; }

    // Forgets the canvases, hit targets and draw list; runs when the world ends.
    void reset();

    // True when `a` comes before `b` in hierarchy order (scenes in load order, kept objects
    // last, then depth first).
    static bool hierarchyBefore(const core::Transform& a, const core::Transform& b);

private:
    struct Group {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
        bool clipped = false;
        math::Rect clip;
    };
    struct Target {
        Graphic* graphic = nullptr;
        bool clipped = false;
        math::Rect clip;
    };
    enum class Pass { Draw, Raycast };
    struct LayerKey {
        Canvas* canvas = nullptr;
        bool world = false;
        int order = 0;
    };

    struct WorldLink;

    UiSystem() = default;
    static UiSystem& storage();
    void attach();
    void sortLayers();
    Group inheritedGroup(const Canvas& layer) const;
    void visit(core::Transform& transform, const Group& parent, bool layerRoot, Pass pass);
    void endOfFrame();

    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> layers_;
    std::vector<LayerKey> keys_;
    std::vector<Target> targets_;
    bool targetsValid_ = false;
    UiDrawList drawList_;
    std::uint64_t nextSequence_ = 1;
    bool attached_ = false;
};

} // namespace engine::ui
