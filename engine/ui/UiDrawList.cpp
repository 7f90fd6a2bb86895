/*
 * Gathers the meshes of many graphics into shared arrays, grouped into layers. Each append() must
 * fall between beginLayer() and endLayer(), and it fills in a placement that says where the mesh
 * landed. overwrite() can later replace that mesh in place, as long as its sizes are unchanged.
 * Offsets local to a mesh become offsets into the shared arrays in copy(), which both paths use.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <stdexcept>

namespace engine::ui {

UiDrawList::UiDrawList() {
    // Takes id 0 for the empty name, so interned names start at 1.
    names_.emplace_back();
    layers_.reserve(16);
    items_.reserve(256);
    vertices_.reserve(1024);
    indices_.reserve(1536);
    glyphs_.reserve(1024);
}

std::span<const UiDrawItem> UiDrawList::items(const UiLayer& layer) const {
    return std::span<const UiDrawItem>(items_).subspan(layer.firstItem, layer.itemCount);
}

std::span<const UiGlyph> UiDrawList::glyphs(const UiDrawItem& item) const {
    // For triangles, first and count refer to indices_ and would select unrelated glyphs.
    if (item.kind != UiDrawKind::Glyphs) {
        return {};
    }
    return std::span<const UiGlyph>(glyphs_).subspan(item.first, item.count);
}

// An unknown id gives an empty view. The view points into names_, so a later intern() of a new
// name can invalidate it.
std::string_view UiDrawList::name(std::uint32_t id) const {
    return id < names_.size() ? std::string_view(names_[id]) : std::string_view();
}

std::uint32_t UiDrawList::intern(std::string_view name) {
    if (name.empty()) {
        return 0;
    }
    if (auto found = ids_.find(name); found != ids_.end()) {
        return found->second;
    }
    // An id is the name's position in names_, which only grows, so ids stay valid.
    const auto id = static_cast<std::uint32_t>(names_.size());
    names_.emplace_back(name);
    ids_.emplace(std::string(name), id);
    return id;
}

// The pointers lead into items_ and hold only until the list is next cleared or appended to.
std::vector<const UiDrawItem*> UiDrawList::itemsFrom(object::ObjectId source) const {
    std::vector<const UiDrawItem*> found;
    for (const UiDrawItem& item : items_) {
        if (item.source == source) {
            found.push_back(&item);
        }
    }
    return found;
}

// Names are kept, so ids already stored in meshes still resolve. Placements from before the call
// no longer apply.
void UiDrawList::clear() {
    layers_.clear();
    items_.clear();
    vertices_.clear();
    indices_.clear();
    glyphs_.clear();
    inLayer_ = false;
}

// Layers cannot nest, because each one is a single contiguous range of items_.
void UiDrawList::beginLayer(object::ObjectId canvas, RenderMode mode, int sortingOrder) {
    if (inLayer_) {
        throw std::logic_error("UiDrawList::beginLayer inside a layer");
    }
    inLayer_ = true;
    UiLayer layer;
    layer.canvas = canvas;
    layer.mode = mode;
    layer.sortingOrder = sortingOrder;
    layer.firstItem = static_cast<std::uint32_t>(items_.size());
    layers_.push_back(layer);
}

void UiDrawList::endLayer() {
    if (!inLayer_) {
        throw std::logic_error("UiDrawList::endLayer outside a layer");
    }
    UiLayer& layer = layers_.back();
    layer.itemCount = static_cast<std::uint32_t>(items_.size()) - layer.firstItem;
    inLayer_ = false;
}

void UiDrawList::append(const UiMesh& mesh, UiMeshPlacement& placement) {
    if (!inLayer_) {
        throw std::logic_error("UiDrawList: drawing outside a layer");
    }
    // The offsets are the array ends before growing, so they must be read ahead of the resizes.
    placement.item = static_cast<std::uint32_t>(items_.size());
    placement.itemCount = static_cast<std::uint32_t>(mesh.items().size());
    placement.vertex = static_cast<std::uint32_t>(vertices_.size());
    placement.vertexCount = static_cast<std::uint32_t>(mesh.vertices().size());
    placement.index = static_cast<std::uint32_t>(indices_.size());
    placement.indexCount = static_cast<std::uint32_t>(mesh.indices().size());
    placement.glyph = static_cast<std::uint32_t>(glyphs_.size());
    placement.glyphCount = static_cast<std::uint32_t>(mesh.glyphs().size());
    items_.resize(items_.size() + placement.itemCount);
    vertices_.resize(vertices_.size() + placement.vertexCount);
    indices_.resize(indices_.size() + placement.indexCount);
    glyphs_.resize(glyphs_.size() + placement.glyphCount);
    copy(mesh, placement);
}

bool UiDrawList::overwrite(const UiMesh& mesh, const UiMeshPlacement& placement) {
    // Other meshes may follow directly in the arrays, so a different size would overwrite them or
    // leave stale data.
    if (!placement.fits(mesh)) {
        return false;
    }
    copy(mesh, placement);
    return true;
}

void UiDrawList::copy(const UiMesh& mesh, const UiMeshPlacement& placement) {
    const auto items = mesh.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        UiDrawItem item = items[i];
        // Glyph items count from the mesh's first glyph, triangle items from its first index:
        // first 6 in a mesh placed at index 30 becomes 36.
        item.first += item.kind == UiDrawKind::Glyphs ? placement.glyph : placement.index;
        items_[placement.item + i] = item;
    }
    std::copy(mesh.vertices().begin(), mesh.vertices().end(), vertices_.begin() + placement.vertex);
    // Vertex indices are rebased too: index 2 of a mesh placed at vertex 100 becomes 102.
    std::transform(mesh.indices().begin(), mesh.indices().end(), indices_.begin() + placement.index,
                   [base = placement.vertex](std::uint32_t index) { return base + index; });
    std::copy(mesh.glyphs().begin(), mesh.glyphs().end(), glyphs_.begin() + placement.glyph);
}

} // namespace engine::ui
