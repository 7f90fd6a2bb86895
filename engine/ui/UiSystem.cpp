/*
 * Turns the enabled canvases into sorted layers and walks each layer's tree with one shared
 * visit() for drawing and for hit testing, so that group and mask state is worked out alike in
 * both. Drawing runs the layout pass first, because mask bounds and geometry come from the
 * rectangles; collecting hit targets does not, so the caller must have run it. Targets are stored
 * in drawing order and searched backwards. A single static instance attaches itself to the current
 * world, whose end-of-frame work builds the draw list. Canvases are held as raw pointers and must
 * be removed before they die.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiMeshBuilder.h"
#include "engine/ui/UiParts.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

namespace engine::ui {

namespace {

// Rectangles that do not overlap give an empty one, never a negative size: x ranges 0..10 and
// 20..30 give xMin 20 and xMax max(20, 10) = 20.
math::Rect intersect(const math::Rect& a, const math::Rect& b) {
    const float xMin = std::max(a.xMin(), b.xMin());
    const float yMin = std::max(a.yMin(), b.yMin());
    const float xMax = std::max(xMin, std::min(a.xMax(), b.xMax()));
    const float yMax = std::max(yMin, std::min(a.yMax(), b.yMax()));
    return math::Rect::minMaxRect(xMin, yMin, xMax, yMax);
}

// The axis-aligned box around the four corners, so a rotated mask clips to its bounding box: a 10
// by 10 square turned 45 degrees clips about 14.1 by 14.1.
math::Rect screenBounds(const RectTransform& rect) {
    const auto corners = rect.worldCorners();
    float xMin = corners[0].x;
    float yMin = corners[0].y;
    float xMax = xMin;
    float yMax = yMin;
    for (const auto& c : corners) {
        xMin = std::min(xMin, c.x);
        yMin = std::min(yMin, c.y);
        xMax = std::max(xMax, c.x);
        yMax = std::max(yMax, c.y);
    }
    return math::Rect::minMaxRect(xMin, yMin, xMax, yMax);
}

bool insideInclusive(const math::Rect& r, math::Vector2 p) {
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

// Position of a scene among the loaded ones; objects kept across loads come last.
int sceneRank(const core::Scene* scene) {
    core::World* world = core::World::currentOrNull();
    if (world == nullptr || scene == nullptr) {
        return INT_MAX;
    }
    core::SceneManager& scenes = world->scenes();
    for (int i = 0; i < scenes.sceneCount(); ++i) {
        if (&scenes.sceneAt(i) == scene) {
            return i;
        }
    }
    return INT_MAX;
}

// Roots are ranked by their scene's root list. A root without a scene gives 0, so two of them tie
// and the caller needs another way to order them.
int indexAmongSiblings(const core::Transform& t) {
    if (const core::Transform* p = t.parent()) {
        const auto& siblings = p->children();
        return static_cast<int>(std::find(siblings.begin(), siblings.end(), &t) - siblings.begin());
    }
    const core::Scene* scene = t.sceneObject().scene();
    if (scene == nullptr) {
        return 0;
    }
    const auto& roots = scene->rootTransforms();
    return static_cast<int>(std::find(roots.begin(), roots.end(), &t) - roots.begin());
}

} // namespace

// Lives in the world's end-of-frame work; when the world goes, so does the UI's state.
struct UiSystem::WorldLink {
    WorldLink() = default;
    WorldLink(const WorldLink&) = delete;
    WorldLink& operator=(const WorldLink&) = delete;
    // Runs when the last copy of the callback holding the link is destroyed. storage() reaches the
    // instance without trying to attach it.
    ~WorldLink() { UiSystem::storage().reset(); }
};

UiSystem& UiSystem::storage() {
    static UiSystem system;
    return system;
}

UiSystem& UiSystem::instance() {
    UiSystem& system = storage();
    system.attach();
    return system;
}

// Does nothing while no world exists, so each later instance() call tries again. After reset()
// clears the flag, the next call attaches to the new world.
void UiSystem::attach() {
    if (attached_) {
        return;
    }
    core::World* world = core::World::currentOrNull();
    if (world == nullptr) {
        return;
    }
    attached_ = true;
    // The link is shared so that copying the callback does not create a second one, whose
    // destruction would reset the UI early.
    world->addEndOfFrameWork(
        [link = std::make_shared<WorldLink>()] { UiSystem::instance().endOfFrame(); });
}

void UiSystem::reset() {
    attached_ = false;
    canvases_.clear();
    layers_.clear();
    targets_.clear();
    targetsValid_ = false;
    drawList_.clear();
}

std::uint64_t UiSystem::addCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
    }
    targetsValid_ = false;
    // Adding a canvas again keeps its one entry but hands out a new, higher number. reset() leaves
    // the counter alone, so numbers do not repeat across worlds.
    return nextSequence_++;
}

void UiSystem::removeCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    std::erase(layers_, &canvas);
    // Targets may point at graphics under this canvas, so all are dropped and the next raycast
    // collects again.
    targets_.clear();
    targetsValid_ = false;
}

void UiSystem::updateLayout() {
    for (Canvas* canvas : canvases_) {
        if (!canvas->isRootCanvas()) {
            continue;
        }
        canvas->fitToScreen();
        if (RectTransform* rt = canvas->rectTransform()) {
            // The root's own rectangle is settled after fitting and before its subtree is rebuilt
            // from it.
            rt->refresh();
            LayoutRebuilder::rebuildSubtree(*rt);
        }
    }
}

bool UiSystem::hierarchyBefore(const core::Transform& a, const core::Transform& b) {
    if (&a == &b) {
        return false;
    }
    const int rankA = sceneRank(a.sceneObject().scene());
    const int rankB = sceneRank(b.sceneObject().scene());
    if (rankA != rankB) {
        return rankA < rankB;
    }
    constexpr std::size_t kMaxDepth = 128;
    std::array<const core::Transform*, kMaxDepth> chainA{};
    std::array<const core::Transform*, kMaxDepth> chainB{};
    auto collect = [](const core::Transform& t, auto& chain) {
        std::size_t n = 0;
        for (const core::Transform* p = &t; p && n < kMaxDepth; p = p->parent()) {
            chain[n++] = p;
        }
        // Chains are gathered leaf to root and reversed, so that equal indices mean equal depth
        // below the root.
        std::reverse(chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(n));
        return n;
    };
    const std::size_t depthA = collect(a, chainA);
    const std::size_t depthB = collect(b, chainB);
    std::size_t level = 0;
    // Skips the shared ancestors. For root/panel/label against root/panel, level stops at 2, the
    // depth of the second, and the shorter chain comes first. Otherwise the chains part at
    // siblings, or at two roots.
    while (level < depthA && level < depthB && chainA[level] == chainB[level]) {
        ++level;
    }
    if (level == depthA || level == depthB) {
        return depthA < depthB; // an ancestor comes first
    }
    return indexAmongSiblings(*chainA[level]) < indexAmongSiblings(*chainB[level]);
}

// Mode and order are read once per canvas into keys_, so the comparison sees fixed values.
// World-space layers come first, then lower sorting orders; later layers are drawn over earlier
// ones.
void UiSystem::sortLayers() {
    keys_.clear();
    for (Canvas* canvas : canvases_) {
        if (!canvas->isActiveAndEnabled() || canvas->sceneObject().isDestroyRequested() ||
            !canvas->isLayer()) {
            continue;
        }
        keys_.push_back({canvas, canvas->effectiveRenderMode() == RenderMode::WorldSpace,
                         canvas->sortingOrder()});
    }
    std::sort(keys_.begin(), keys_.end(), [](const LayerKey& a, const LayerKey& b) {
        if (a.world != b.world) {
            return a.world;
        }
        if (a.order != b.order) {
            return a.order < b.order;
        }
        if (hierarchyBefore(a.canvas->transform(), b.canvas->transform())) {
            return true;
        }
        // Asked both ways because neither may come first, as with roots that have no scene; the
        // enable sequence then decides.
        if (hierarchyBefore(b.canvas->transform(), a.canvas->transform())) {
            return false;
        }
        return a.canvas->enableSequence() < b.canvas->enableSequence();
    });
    layers_.clear();
    for (const LayerKey& key : keys_) {
        layers_.push_back(key.canvas);
    }
}

// Covers the ancestors alone; visit() applies the layer's own group. Alphas multiply, so 0.5 above
// 0.8 gives 0.4, and one false flag turns the result false. Clipping is not carried over, so masks
// above a nested layer do not cut it.
UiSystem::Group UiSystem::inheritedGroup(const Canvas& layer) const {
    Group group;
    if (layer.isRootCanvas()) {
        return group;
    }
    // A nested layer still fades and blocks with the groups above it.
    float alpha = 1.0f;
    for (const core::Transform* t = layer.transform().parent(); t; t = t->parent()) {
        const RectTransform* rect = RectTransform::of(*t);
        const auto* g = rect ? rect->parts().group : t->sceneObject().getComponent<CanvasGroup>();
        if (g == nullptr || !g->enabled()) {
            continue;
        }
        alpha *= g->alpha();
        group.interactable = group.interactable && g->interactable();
        group.blocksRaycasts = group.blocksRaycasts && g->blocksRaycasts();
        // Stops after this group has been counted: it still applies, but nothing above it does.
        if (g->ignoreParentGroups()) {
            break;
        }
    }
    group.alpha = alpha;
    return group;
}

// Depth first, an object's graphics before its children, so children lie on top. Returning early
// drops the whole subtree.
void UiSystem::visit(core::Transform& transform, const Group& parent, bool layerRoot, Pass pass) {
    core::SceneObject& object = transform.sceneObject();
    if (!object.activeInHierarchy() || object.isDestroyRequested()) {
        return;
    }
    const RectTransform* rect = RectTransform::of(transform);
    UiParts found;
    if (rect == nullptr) {
        found.update(object); // a plain transform inside a canvas: look its components up
    }
    const UiParts& parts = rect ? rect->parts() : found;

    // layerRoot is true just for the call that starts a layer; without it the layer's own canvas
    // would end its walk here.
    if (!layerRoot && parts.canvas && parts.canvas->enabled() && parts.canvas->overrideSorting()) {
        return; // a layer of its own
    }
    // A copy, so changes reach this object and its descendants but not its siblings.
    Group group = parent;
    if (const CanvasGroup* g = parts.group; g && g->enabled()) {
        // Under a parent alpha of 0.5, a group with 0.8 gives 0.4, or 0.8 when it ignores its
        // parents. The inherited clip stays in force either way.
        if (g->ignoreParentGroups()) {
            group.alpha = g->alpha();
            group.interactable = g->interactable();
            group.blocksRaycasts = g->blocksRaycasts();
        } else {
            group.alpha *= g->alpha();
            group.interactable = group.interactable && g->interactable();
            group.blocksRaycasts = group.blocksRaycasts && g->blocksRaycasts();
        }
    }
    if (parts.mask && parts.mask->enabled() && rect) {
        const math::Rect bounds = screenBounds(*rect);
        // Nested masks narrow each other, and a mask also clips graphics on its own object.
        group.clip = group.clipped ? intersect(group.clip, bounds) : bounds;
        group.clipped = true;
    }
    for (int i = 0; i < parts.graphicCount; ++i) {
        Graphic* graphic = parts.graphics[static_cast<std::size_t>(i)];
        if (!graphic->enabled()) {
            continue;
        }
        if (pass == Pass::Draw) {
            math::Color tint = graphic->rendererColor();
            tint.a *= group.alpha;
            UiMeshBuilder builder(drawList_, transform.localToWorldMatrix(), tint, graphic->id(),
                                  group.clipped ? &group.clip : nullptr);
            graphic->populate(builder);
        } else if (graphic->raycastTarget() && group.blocksRaycasts) {
            // The clip is stored by value because group ends with this call while the target
            // outlives it.
            targets_.push_back({graphic, group.clipped, group.clip});
        }
    }
    for (core::Transform* child : transform.children()) {
        visit(*child, group, false, pass);
    }
}

const UiDrawList& UiSystem::buildDrawList() {
    updateLayout();
    sortLayers();
    drawList_.clear();
    for (Canvas* layer : layers_) {
        drawList_.beginLayer(layer->id(), layer->effectiveRenderMode(), layer->sortingOrder());
        visit(layer->transform(), inheritedGroup(*layer), true, Pass::Draw);
        drawList_.endLayer();
    }
    return drawList_;
}

void UiSystem::collectRaycastTargets() {
    sortLayers();
    targets_.clear();
    for (Canvas* layer : layers_) {
        if (layer->effectiveRenderMode() != RenderMode::ScreenSpaceOverlay) {
            continue;
        }
        // Looked up on the layer itself, so a nested layer needs its own raycaster to be hit.
        const auto* raycaster = layer->getComponent<GraphicRaycaster>();
        if (raycaster == nullptr || !raycaster->enabled()) {
            continue;
        }
        visit(layer->transform(), inheritedGroup(*layer), true, Pass::Raycast);
    }
    targetsValid_ = true;
}

Graphic* UiSystem::raycast(math::Vector2 screenPoint) {
    if (!targetsValid_) {
        collectRaycastTargets();
    }
    // The last target was drawn last and is topmost, so the first hit from the back wins. A miss
    // falls through to the graphic below.
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        if (it->clipped && !insideInclusive(it->clip, screenPoint)) {
            continue;
        }
        const RectTransform* rt = it->graphic->rectTransform();
        math::Vector2 local;
        if (rt &&
            RectTransformUtility::screenPointToLocalPointInRectangle(*rt, screenPoint, nullptr,
                                                                     local) &&
            it->graphic->hitTest(local)) {
            return it->graphic;
        }
    }
    return nullptr;
}

// The finished draw list stays readable through drawList() until the next build or reset.
void UiSystem::endOfFrame() {
    buildDrawList();
    // Graphics may be destroyed once the frame ends; collect afresh next frame.
    targets_.clear();
    targetsValid_ = false;
}

} // namespace engine::ui
