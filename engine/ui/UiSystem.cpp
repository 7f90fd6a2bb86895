/*
 * Lays out the canvases, turns their graphics into a draw list and finds the graphic under a
 * screen point. Active layers are sorted and walked into flat lists of nodes (groups and masks),
 * entries (graphics in draw order) and raycast targets, which are kept until the structure
 * changes. Each draw update then computes alpha and clips per node, rebuilds the meshes whose
 * inputs changed, and overwrites them in the draw list or assembles it anew. The end of a frame
 * runs only layout and leaves the draw list due until it is asked for.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutComponent.h"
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

math::Rect intersect(const math::Rect& a, const math::Rect& b) {
    const float xMin = std::max(a.xMin(), b.xMin());
    const float yMin = std::max(a.yMin(), b.yMin());
    const float xMax = std::max(xMin, std::min(a.xMax(), b.xMax()));
    const float yMax = std::max(yMin, std::min(a.yMax(), b.yMax()));
    return math::Rect::minMaxRect(xMin, yMin, xMax, yMax);
}

// The result is axis-aligned, so a rotated mask clips to the box around its corners, not to its
// own outline.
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

struct GroupsAbove {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
};

// A nested layer still fades and blocks with the canvas groups above it.
GroupsAbove groupsAbove(const Canvas& layer) {
    GroupsAbove above;
    if (layer.isRootCanvas()) {
        return above;
    }
    // The climb starts at the parent because the layer's own group gets a node in walk; counting
    // it here too would apply its alpha twice.
    for (const core::Transform* t = layer.transform().parent(); t; t = t->parent()) {
        const RectTransform* rect = RectTransform::of(*t);
        const auto* g = rect ? rect->parts().group : t->sceneObject().getComponent<CanvasGroup>();
        if (g == nullptr || !g->enabled()) {
            continue;
        }
        above.alpha *= g->alpha();
        above.blocksRaycasts = above.blocksRaycasts && g->blocksRaycasts();
        // The group that ignores its parents still counts itself. With alpha 0.5 below and 0.8 on
        // the ignoring group, the result is 0.4 whatever lies above.
        if (g->ignoreParentGroups()) {
            break;
        }
    }
    return above;
}

// Destruction requested this frame: the lists keep the object until it is gone.
bool destroyRequested(const core::Transform& transform) {
    for (const core::Transform* t = &transform; t; t = t->parent()) {
        if (t->sceneObject().isDestroyRequested()) {
            return true;
        }
    }
    return false;
}

// All four edges count as inside, so a clip of zero width still accepts points exactly on its
// line.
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

// A transform that is not found gets the list's size, which sorts it after the real siblings.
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
    // Copying is barred because the death of any copy would reset the system.
    WorldLink() = default;
    WorldLink(const WorldLink&) = delete;
    WorldLink& operator=(const WorldLink&) = delete;
    // Uses storage() because instance() would try to attach again while the world is going away.
    ~WorldLink() { UiSystem::storage().reset(); }
};

UiSystem& UiSystem::storage() {
    static UiSystem system;
    return system;
}

// Attaching is tried on each call, so a system first used without a world links itself once one
// exists.
UiSystem& UiSystem::instance() {
    UiSystem& system = storage();
    system.attach();
    return system;
}

void UiSystem::attach() {
    if (attached_) {
        return;
    }
    core::World* world = core::World::currentOrNull();
    if (world == nullptr) {
        return;
    }
    attached_ = true;
    // The shared pointer lets the callable be copied while the link still dies only once, with the
    // last copy.
    world->addEndOfFrameWork(
        [link = std::make_shared<WorldLink>()] { UiSystem::instance().endOfFrame(); });
}

// Goes through storage(), so marking a change does not attach the system to a world. The new
// number differs from walkedRevision_, which makes the next refreshStructure walk the layers
// again.
void UiSystem::markStructureChanged() {
    ++storage().structureRevision_;
}

// A mark is the number of the current pass, not a flag, so advancing layoutPass_ in updateLayout
// clears every mark at once. Transforms without a rectangle cannot hold a mark and are just
// climbed through.
void UiSystem::markLayoutChanged(const core::Transform& transform) {
    const std::uint64_t pass = storage().layoutPass_;
    for (const core::Transform* t = &transform; t; t = t->parent()) {
        if (const RectTransform* rect = RectTransform::of(*t)) {
            if (rect->layoutPass_ == pass) {
                return; // marked before, and everything above it with it
            }
            rect->layoutPass_ = pass;
        }
    }
}

// The list holds plain pointers, so a component must be removed before it is destroyed. Adding one
// twice has no effect.
void UiSystem::addLayoutComponent(LayoutComponent& component) {
    if (std::find(layoutComponents_.begin(), layoutComponents_.end(), &component) ==
        layoutComponents_.end()) {
        layoutComponents_.push_back(&component);
    }
}

void UiSystem::removeLayoutComponent(LayoutComponent& component) {
    std::erase(layoutComponents_, &component);
}

// Revisions are advanced rather than set to zero, so that a number remembered from the previous
// world cannot match a new state by chance. The canvas sequence and the layout pass simply keep
// running.
void UiSystem::reset() {
    attached_ = false;
    layoutComponents_.clear();
    ++canvasRevision_;
    canvases_.clear();
    layers_.clear();
    keys_.clear();
    sortedKeys_.clear();
    layerEntries_.clear();
    nodes_.clear();
    entries_.clear();
    targets_.clear();
    ++structureRevision_;
    assembled_ = false;
    drawListDue_ = false;
    drawList_.clear();
}

// A canvas already in the list is not added twice, but the call still returns a fresh, higher
// number and counts as a change.
std::uint64_t UiSystem::addCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
    }
    ++structureRevision_;
    ++canvasRevision_;
    return nextSequence_++;
}

void UiSystem::removeCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    ++structureRevision_;
    ++canvasRevision_;
}

// Comparing also records the new values, so a second call right after the first returns false.
// Call it once per layout pass, or a change is lost to the later caller.
bool UiSystem::layoutChangedEverywhere() {
    const bool changed = laidOutCanvases_ != canvasRevision_ ||
                         laidOutHierarchy_ != core::Transform::hierarchyRevision() ||
                         laidOutMetrics_ != FontMetrics::generation();
    laidOutCanvases_ = canvasRevision_;
    laidOutHierarchy_ = core::Transform::hierarchyRevision();
    laidOutMetrics_ = FontMetrics::generation();
    return changed;
}

// Marked at the canvas or inside it, or above it (a parent rectangle's size).
bool UiSystem::layoutChangedAt(const RectTransform& rect, std::uint64_t pass) const {
    // Changes inside the canvas were already carried up to it by markLayoutChanged; the climb is
    // needed for marks on rectangles above it.
    for (const core::Transform* t = &rect; t; t = t->parent()) {
        const RectTransform* r = RectTransform::of(*t);
        if (r && r->layoutPass_ == pass) {
            return true;
        }
    }
    return false;
}

void UiSystem::updateLayout() {
    // Settings are polled before the pass number advances, so their marks are seen by this very
    // pass.
    for (LayoutComponent* component : layoutComponents_) {
        if (component->settingsChanged()) {
            markLayoutChanged(component->transform());
        }
    }
    const bool everywhere = layoutChangedEverywhere();
    // What this pass does is marked for the next one.
    const std::uint64_t pass = layoutPass_++;
    for (Canvas* canvas : canvases_) {
        RectTransform* rt = canvas->rectTransform();
        // Only root canvases start a rebuild. One is skipped when nothing changed globally, no
        // mark touches it and its screen fit is the same.
        if (rt == nullptr || !canvas->isRootCanvas() ||
            !(everywhere || layoutChangedAt(*rt, pass) || canvas->screenFitChanged())) {
            continue;
        }
        // The root gets its own size first because the rectangles below are worked out from it.
        canvas->fitToScreen();
        rt->refresh();
        LayoutRebuilder::rebuildSubtree(*rt);
    }
}

// Orders transforms as a depth-first walk over the scenes would meet them. A transform is not
// before itself, as std::sort requires of a comparison.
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
        // The chain was gathered from the object upwards; reversing it lets both chains be
        // compared from the top down.
        std::reverse(chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(n));
        return n;
    };
    const std::size_t depthA = collect(a, chainA);
    const std::size_t depthB = collect(b, chainB);
    std::size_t level = 0;
    while (level < depthA && level < depthB && chainA[level] == chainB[level]) {
        ++level;
    }
    if (level == depthA || level == depthB) {
        return depthA < depthB; // an ancestor comes first
    }
    // Both chains part at this level, so the siblings there decide. For Root/A/X against Root/B
    // that is level 1, and X comes first if A stands before B.
    return indexAmongSiblings(*chainA[level]) < indexAmongSiblings(*chainB[level]);
}

void UiSystem::sortLayers() {
    sortedKeys_.clear();
    for (Canvas* canvas : canvases_) {
        if (!canvas->isActiveAndEnabled() || canvas->sceneObject().isDestroyRequested() ||
            !canvas->isLayer()) {
            continue;
        }
        const bool world = canvas->effectiveRenderMode() == RenderMode::WorldSpace;
        const auto* raycaster = canvas->getComponent<GraphicRaycaster>();
        // World-space layers are never hit tested, even with an enabled raycaster, so their
        // graphics do not become targets.
        sortedKeys_.push_back(
            {canvas, world, canvas->sortingOrder(), !world && raycaster && raycaster->enabled()});
    }
    // World-space layers come first, then lower sorting orders, then hierarchy order. Later layers
    // are drawn later, and raycast searches from the end.
    std::sort(sortedKeys_.begin(), sortedKeys_.end(), [](const LayerKey& a, const LayerKey& b) {
        if (a.world != b.world) {
            return a.world;
        }
        if (a.order != b.order) {
            return a.order < b.order;
        }
        // Both directions are asked because two transforms may have no order between them, for
        // example roots without a scene; the enable sequence then settles it.
        if (hierarchyBefore(a.canvas->transform(), b.canvas->transform())) {
            return true;
        }
        if (hierarchyBefore(b.canvas->transform(), a.canvas->transform())) {
            return false;
        }
        return a.canvas->enableSequence() < b.canvas->enableSequence();
    });
}

bool UiSystem::refreshStructure() {
    // The layers are few: sorting them every time catches every change of their order.
    sortLayers();
    // The keys include order and hit testing, so changing a sorting order or switching a raycaster
    // causes a new walk without any explicit mark.
    if (sortedKeys_ == keys_ && walkedRevision_ == structureRevision_ &&
        walkedHierarchy_ == core::Transform::hierarchyRevision()) {
        return false;
    }
    // Swapping keeps the old buffer as scratch space for the next sort.
    keys_.swap(sortedKeys_);
    rebuildStructure();
    return true;
}

// Empties the flat lists and fills them again from keys_, layer by layer, so that entries_ is in
// draw order across all layers.
void UiSystem::rebuildStructure() {
    layers_.clear();
    layerEntries_.clear();
    nodes_.clear();
    entries_.clear();
    targets_.clear();
    for (const LayerKey& key : keys_) {
        layers_.push_back(key.canvas);
        const auto first = static_cast<std::uint32_t>(entries_.size());
        const int root = addNode(-1);
        nodes_[static_cast<std::size_t>(root)].layer = key.canvas;
        // Only the blocking state is passed down, because it is settled during the walk. Alpha is
        // left to updateNodes, which reads it live.
        walk(key.canvas->transform(), root, groupsAbove(*key.canvas).blocksRaycasts, true,
             key.hitTested);
        // Each range is a slice of entries_: layers with 3 and 2 graphics get {0, 3} and {3, 2}.
        layerEntries_.push_back({first, static_cast<std::uint32_t>(entries_.size()) - first});
    }
    walkedRevision_ = structureRevision_;
    walkedHierarchy_ = core::Transform::hierarchyRevision();
}

// Returns an index because growing nodes_ can move its elements. A parent is added before its
// children, so its index is smaller, which updateNodes depends on.
int UiSystem::addNode(int parent) {
    Node node;
    node.parent = parent;
    nodes_.push_back(node);
    return static_cast<int>(nodes_.size()) - 1;
}

// Visits an object's own graphics before its children, so children are drawn on top. The node and
// blocking state are passed by value, so what a group or mask changes holds for its subtree and
// not for its siblings.
void UiSystem::walk(core::Transform& transform, int node, bool blocks, bool layerRoot,
                    bool hitTested) {
    core::SceneObject& object = transform.sceneObject();
    if (!object.activeInHierarchy() || object.isDestroyRequested()) {
        return;
    }
    const RectTransform* rect = RectTransform::of(transform);
    // Must live until the end of the call, since parts may refer to it.
    UiParts found;
    if (rect == nullptr) {
        found.update(object); // a plain transform inside a canvas: look its components up
    }
    const UiParts& parts = rect ? rect->parts() : found;

    // The subtree is skipped whole because the canvas has its own key and walk. The layerRoot flag
    // keeps a layer from skipping itself.
    if (!layerRoot && parts.canvas && parts.canvas->enabled() && parts.canvas->overrideSorting()) {
        return; // a layer of its own
    }
    const CanvasGroup* group = parts.group && parts.group->enabled() ? parts.group : nullptr;
    const RectMask* mask = parts.mask && parts.mask->enabled() && rect ? parts.mask : nullptr;
    // Objects with neither a group nor a mask share the node above them, so nodes_ stays much
    // smaller than the tree.
    if (group || mask) {
        node = addNode(node);
        nodes_[static_cast<std::size_t>(node)].group = group;
        nodes_[static_cast<std::size_t>(node)].mask = mask ? rect : nullptr;
    }
    if (group) {
        // An ignoring group can turn blocking on again below a group that turned it off; otherwise
        // one non-blocking group is enough to switch it off.
        blocks = group->ignoreParentGroups() ? group->blocksRaycasts()
                                             : blocks && group->blocksRaycasts();
    }
    for (int i = 0; i < parts.graphicCount; ++i) {
        Graphic* graphic = parts.graphics[static_cast<std::size_t>(i)];
        if (!graphic->enabled()) {
            continue;
        }
        entries_.push_back({graphic, node});
        if (hitTested && graphic->raycastTarget() && blocks) {
            targets_.push_back({graphic, node});
        }
    }
    for (core::Transform* child : transform.children()) {
        walk(*child, node, blocks, false, hitTested);
    }
}

// One forward pass is enough because parents come before their children. Under a node of alpha
// 0.5, a group of 0.4 gives 0.2, or 0.4 if it ignores its parents.
void UiSystem::updateNodes() {
    for (Node& node : nodes_) {
        if (node.layer != nullptr) {
            node.alpha = groupsAbove(*node.layer).alpha;
            // A layer starts unclipped, so masks above a nested layer do not cut it.
            node.clipped = false;
            continue;
        }
        const Node& parent = nodes_[static_cast<std::size_t>(node.parent)];
        node.alpha = parent.alpha;
        node.clipped = parent.clipped;
        node.clip = parent.clip;
        if (node.group) {
            node.alpha = node.group->ignoreParentGroups() ? node.group->alpha()
                                                          : node.alpha * node.group->alpha();
        }
        if (node.mask) {
            const math::Rect bounds = screenBounds(*node.mask);
            node.clip = node.clipped ? intersect(node.clip, bounds) : bounds;
            node.clipped = true;
        }
    }
}

// Reads the masks' present corners instead of the stored node.clip, because a raycast may come
// before updateNodes has run. When it returns false, clip holds nothing of use.
bool UiSystem::clipOf(int node, math::Rect& clip) const {
    // Masks from the top down, as the draw pass intersects them.
    const Node& n = nodes_[static_cast<std::size_t>(node)];
    bool clipped = n.parent >= 0 && clipOf(n.parent, clip);
    if (n.mask) {
        const math::Rect bounds = screenBounds(*n.mask);
        clip = clipped ? intersect(clip, bounds) : bounds;
        clipped = true;
    }
    return clipped;
}

// Returns true when a rebuilt mesh could not be written over its old place, which means the whole
// list has to be assembled again.
bool UiSystem::updateMeshes() {
    bool sizesChanged = false;
    const std::uint32_t metrics = FontMetrics::generation();
    for (const Entry& entry : entries_) {
        Graphic& graphic = *entry.graphic;
        const Node& node = nodes_[static_cast<std::size_t>(entry.node)];
        const RectTransform* rt = graphic.rectTransform();
        // The key gathers what the mesh depends on; an input left out of it would leave an
        // outdated mesh in use.
        GraphicDrawKey key;
        key.revision = graphic.drawRevision();
        key.transformVersion = graphic.transform().version();
        key.metrics = metrics;
        key.rect = rt ? rt->rect() : math::Rect{};
        key.tint = graphic.rendererColor();
        // Group alpha goes into the tint, so fading a group rebuilds the meshes below it: a
        // renderer alpha of 0.5 under a node of 0.5 gives 0.25.
        key.tint.a *= node.alpha;
        key.clipped = node.clipped;
        // An unclipped graphic gets a blank rectangle, so a leftover node.clip cannot make equal
        // keys differ.
        key.clip = node.clipped ? node.clip : math::Rect{};
        GraphicDrawCache& cache = graphic.drawCache();
        if (cache.built && cache.key == key) {
            continue;
        }
        cache.mesh.clear();
        // The builder keeps a pointer to key.clip, so key must stay alive and unchanged until
        // populate returns.
        UiMeshBuilder builder(cache.mesh, drawList_, graphic.transform().localToWorldMatrix(),
                              key.tint, graphic.id(), key.clipped ? &key.clip : nullptr);
        graphic.populate(builder);
        cache.key = key;
        cache.built = true;
        // After the first mesh that does not fit, or with no assembled list, overwriting is
        // pointless because assemble copies every mesh.
        if (!sizesChanged && assembled_) {
            sizesChanged = !drawList_.overwrite(cache.mesh, cache.placement);
        }
    }
    return sizesChanged;
}

// Copies all cached meshes in layer order, rebuilt or not. The placement handed to append is the
// one updateMeshes later passes to overwrite.
void UiSystem::assemble() {
    drawList_.clear();
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const Canvas& layer = *layers_[i];
        drawList_.beginLayer(layer.id(), layer.effectiveRenderMode(), layer.sortingOrder());
        const LayerRange range = layerEntries_[i];
        for (std::uint32_t e = range.first; e < range.first + range.count; ++e) {
            GraphicDrawCache& cache = entries_[e].graphic->drawCache();
            drawList_.append(cache.mesh, cache.placement);
        }
        drawList_.endLayer();
    }
    assembled_ = true;
}

// Runs layout at once instead of waiting for the end of the frame, then brings the list up to
// date.
const UiDrawList& UiSystem::buildDrawList() {
    updateLayout();
    return updateDrawList();
}

// The steps build on each other: entries and nodes first, then alpha and clips for the mesh keys,
// then the meshes that get copied.
const UiDrawList& UiSystem::updateDrawList() {
    if (refreshStructure()) {
        assembled_ = false;
    }
    updateNodes();
    // updateMeshes must stand first: with the operands swapped, an unassembled list would skip it
    // and assemble would copy outdated meshes.
    if (updateMeshes() || !assembled_) {
        assemble();
    }
    drawListDue_ = false;
    return drawList_;
}

const UiDrawList& UiSystem::drawList() {
    // The end of the frame ran the layout pass.
    return drawListDue_ ? updateDrawList() : drawList_;
}

// The refresh uses up the change, so the next updateDrawList would not see it. Clearing assembled_
// here makes that call still assemble the list.
void UiSystem::collectRaycastTargets() {
    if (refreshStructure()) {
        assembled_ = false;
    }
}

// Searches from the last target to the first, so the graphic drawn on top wins. Returns null when
// nothing is hit.
Graphic* UiSystem::raycast(math::Vector2 screenPoint) {
    collectRaycastTargets();
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        math::Rect clip;
        // The clip is tested only if some mask applies; otherwise clip was never filled in.
        if (clipOf(it->node, clip) && !insideInclusive(clip, screenPoint)) {
            continue;
        }
        const RectTransform* rt = it->graphic->rectTransform();
        math::Vector2 local;
        // hitTest needs the local point, so the conversion has to succeed first. The destroy check
        // climbs the parents because the cached targets can include objects whose destruction was
        // requested after the walk.
        if (rt &&
            RectTransformUtility::screenPointToLocalPointInRectangle(*rt, screenPoint, nullptr,
                                                                     local) &&
            it->graphic->hitTest(local) && !destroyRequested(it->graphic->transform())) {
            return it->graphic;
        }
    }
    return nullptr;
}

// Layout runs every frame, but the draw list is only marked as due, so a frame in which nobody
// asks for it builds no meshes.
void UiSystem::endOfFrame() {
    updateLayout();
    drawListDue_ = true;
}

} // namespace engine::ui
