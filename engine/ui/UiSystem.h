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
class CanvasGroup;
class Graphic;
class LayoutComponent;
class RectTransform;

// The UI's per-world bookkeeping: the enabled canvases, the layout pass, hit testing and the
// draw list.
//
// Frame: the EventSystem's early per-frame step runs the layout pass and brings the hit
// targets up to date before it dispatches touches; at the end of the frame (registered
// end-of-frame work, before screen captures are served and before deferred destruction) the
// layout pass runs again and the draw list falls due. It is built when it is first asked for
// (drawList(), by the renderer) and not at all when nothing asks (headless).
//
// What is drawn and hit-tested is kept in lists (each layer's graphics in drawing order, the
// hit targets, the canvas groups and rect masks between them), walked again only when the
// hierarchy, the layers or an enabled state or flag of a UI component changed. Each graphic
// keeps its mesh; a build makes again only the meshes whose inputs changed (see
// GraphicDrawKey) and writes them over their old copy in the draw list, or assembles the list
// again from the meshes when sizes or the lists changed.
//
// The layout pass: a root screen-space canvas is fitted to the screen (CanvasScaler), every
// rectangle's local position brought in line with its anchors, and every layout group and
// size fitter under the canvas rebuilt (horizontal, then vertical). A root canvas is laid out
// only when something its layout reads changed since the last pass: a change is marked on the
// rectangle where it happened and on every rectangle above it (markLayoutChanged), stamped
// with the pass it is for; the hierarchy, the enabled canvases and the font metrics count for
// every canvas, the screen and the canvas's own pose for overlay canvases (Canvas::
// screenFitChanged). Changes the pass itself makes are marked for the next pass, which runs
// once more to see that nothing moves: a steady frame's passes do nothing.
class UiSystem {
public:
    static UiSystem& instance();

    // Says that which graphics are drawn or hit-tested may have changed: UI components enabled
    // or disabled, a raycast-target or blocking flag set. Hierarchy changes are seen through
    // core::Transform::hierarchyRevision(), layer changes by comparing the sorted layers.
    static void markStructureChanged();
    // Says that something the layout pass reads changed at `transform` (a rectangle's
    // geometry, an object's activation, a layout component's settings or enabled state, a
    // text's content): the root canvases at or above it are laid out at the next pass.
    static void markLayoutChanged(const core::Transform& transform);

    // Layout components with settings in plain fields, compared every pass (see
    // LayoutComponent); called when they are enabled and disabled.
    void addLayoutComponent(LayoutComponent& component);
    void removeLayoutComponent(LayoutComponent& component);

    // Called by canvases when enabled and disabled; returns the enable sequence.
    std::uint64_t addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    std::span<Canvas* const> canvases() const { return canvases_; }

    // The layout pass: lays out the root canvases whose layout inputs changed.
    void updateLayout();
    // Layout pass, then the draw list brought up to this moment.
    const UiDrawList& buildDrawList();
    // The draw list as of the end of the last frame (built now if it has not been since).
    const UiDrawList& drawList();

    // Hit testing: the topmost raycast-target graphic at a screen point in a screen-space
    // layer that has a GraphicRaycaster, skipping subtrees of canvas groups that do not block
    // raycasts, inactive or disabled objects, and points outside rect masks.
    Graphic* raycast(math::Vector2 screenPoint);
    // Brings the hit targets up to date; walks the canvases only when something changed.
    void collectRaycastTargets();

    // The drawing layers, in drawing order.
    std::span<Canvas* const> layers() const { return layers_; }

    // Forgets the canvases, hit targets and draw list; runs when the world ends.
    void reset();

    // True when `a` comes before `b` in hierarchy order (scenes in load order, kept objects
    // last, then depth first).
    static bool hierarchyBefore(const core::Transform& a, const core::Transform& b);

private:
    // A layer root, canvas group or rect mask on the way down to graphics: what fades and
    // clips the graphics below it. Parents come before their children.
    struct Node {
        int parent = -1;
        const Canvas* layer = nullptr; // set on a layer's root node
        const CanvasGroup* group = nullptr;
        const RectTransform* mask = nullptr;
        // As of the last build.
        float alpha = 1.0f;
        bool clipped = false;
        math::Rect clip;
    };
    struct Entry {
        Graphic* graphic = nullptr;
        int node = 0;
    };
    struct LayerKey {
        Canvas* canvas = nullptr;
        bool world = false;
        int order = 0;
        bool hitTested = false;
        bool operator==(const LayerKey&) const = default;
    };
    struct LayerRange {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    struct WorldLink;

    UiSystem() = default;
    static UiSystem& storage();
    void attach();
    void sortLayers();
    bool refreshStructure();
    void rebuildStructure();
    void walk(core::Transform& transform, int node, bool blocks, bool layerRoot, bool hitTested);
    int addNode(int parent);
    void updateNodes();
    bool clipOf(int node, math::Rect& clip) const;
    bool updateMeshes();
    const UiDrawList& updateDrawList();
    void assemble();
    void endOfFrame();
    bool layoutChangedEverywhere();
    bool layoutChangedAt(const RectTransform& rect, std::uint64_t pass) const;

    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> layers_;
    std::vector<LayerKey> keys_;
    std::vector<LayerKey> sortedKeys_;
    std::vector<LayerRange> layerEntries_;
    std::vector<Node> nodes_;
    std::vector<Entry> entries_;
    std::vector<Entry> targets_;
    std::uint64_t structureRevision_ = 1;
    std::uint64_t walkedRevision_ = 0;
    std::uint64_t walkedHierarchy_ = 0;
    bool assembled_ = false;
    bool drawListDue_ = false;
    UiDrawList drawList_;
    std::uint64_t nextSequence_ = 1;
    bool attached_ = false;

    std::vector<LayoutComponent*> layoutComponents_;
    // The pass that marks made now are for; rectangles keep the last one they were marked for.
    std::uint64_t layoutPass_ = 1;
    // Changes that concern every canvas: enabled canvases (counted), hierarchy, font metrics.
    std::uint64_t canvasRevision_ = 0;
    std::uint64_t laidOutCanvases_ = ~0ull;
    std::uint64_t laidOutHierarchy_ = ~0ull;
    std::uint32_t laidOutMetrics_ = ~0u;
};

} // namespace engine::ui
