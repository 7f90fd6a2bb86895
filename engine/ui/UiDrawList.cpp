/*
 * Collects one frame's UI geometry in flat buffers that layers and items index by ranges. The
 * order is clear, then for each layer beginLayer, the add calls and endLayer; drawing outside a
 * layer throws. The add calls get their item from itemFor, which extends the last one when its
 * state matches, so fewer items come out without changing the drawing order.
 */
#include "engine/ui/UiDrawList.h"

#include <stdexcept>

namespace engine::ui {

UiDrawList::UiDrawList() {
    // Takes id 0 for the empty name, which intern returns without a lookup.
    names_.emplace_back();
    layers_.reserve(16);
    items_.reserve(256);
    vertices_.reserve(1024);
    indices_.reserve(1536);
    glyphs_.reserve(1024);
}

// A layer's itemCount stays 0 until endLayer, so an open layer yields no items.
std::span<const UiDrawItem> UiDrawList::items(const UiLayer& layer) const {
    return std::span<const UiDrawItem>(items_).subspan(layer.firstItem, layer.itemCount);
}

std::span<const UiGlyph> UiDrawList::glyphs(const UiDrawItem& item) const {
    if (item.kind != UiDrawKind::Glyphs) {
        return {};
    }
    return std::span<const UiGlyph>(glyphs_).subspan(item.first, item.count);
}

// An unknown id gives an empty view. A returned view may dangle once intern adds another name.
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
    // The id is the index in names_, so names are only ever appended.
    const auto id = static_cast<std::uint32_t>(names_.size());
    names_.emplace_back(name);
    ids_.emplace(std::string(name), id);
    return id;
}

// The pointers lead into items_ and hold only until items are added or cleared.
std::vector<const UiDrawItem*> UiDrawList::itemsFrom(core::ObjectId source) const {
    std::vector<const UiDrawItem*> found;
    for (const UiDrawItem& item : items_) {
        if (item.source == source) {
            found.push_back(&item);
        }
    }
    return found;
}

// Names and ids stay, so ids interned in earlier frames remain valid.
void UiDrawList::clear() {
    layers_.clear();
    items_.clear();
    vertices_.clear();
    indices_.clear();
    glyphs_.clear();
    inLayer_ = false;
}

void UiDrawList::beginLayer(core::ObjectId canvas, RenderMode mode, int sortingOrder) {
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

// Must run before the caller appends its data, since first is the buffer size at that moment. The
// reference holds only until the next item is added.
UiDrawItem& UiDrawList::itemFor(UiDrawKind kind, std::uint32_t resource, core::ObjectId source,
                                const math::Rect* clip, std::uint32_t first) {
    if (!inLayer_) {
        throw std::logic_error("UiDrawList: drawing outside a layer");
    }
    const bool clipped = clip != nullptr;
    // Stops a merge with the previous layer's last item, which would put the drawing in the wrong
    // layer.
    if (items_.size() > layers_.back().firstItem) {
        UiDrawItem& last = items_.back();
        // Clips are compared by value, so equal rectangles at different addresses still merge.
        if (last.kind == kind && last.resource == resource && last.source == source &&
            last.clipped == clipped && (!clipped || last.clip == *clip)) {
            return last;
        }
    }
    UiDrawItem item;
    item.kind = kind;
    item.resource = resource;
    item.first = first;
    item.source = source;
    item.clipped = clipped;
    if (clipped) {
        item.clip = *clip;
    }
    items_.push_back(item);
    return items_.back();
}

void UiDrawList::addTriangles(std::uint32_t texture, std::span<const UiVertex> vertices,
                              std::span<const std::uint16_t> triangles, core::ObjectId source,
                              const math::Rect* clip) {
    if (vertices.empty() || triangles.empty()) {
        return;
    }
    UiDrawItem& item = itemFor(UiDrawKind::Triangles, texture, source, clip,
                               static_cast<std::uint32_t>(indices_.size()));
    // Makes indices relative to the whole vertex array: with 100 vertices present, index 2 becomes
    // 102.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (std::uint16_t index : triangles) {
        indices_.push_back(base + index);
    }
    item.count += static_cast<std::uint32_t>(triangles.size());
}

void UiDrawList::addGlyph(std::uint32_t font, const UiGlyph& glyph, core::ObjectId source,
                          const math::Rect* clip) {
    UiDrawItem& item =
        itemFor(UiDrawKind::Glyphs, font, source, clip, static_cast<std::uint32_t>(glyphs_.size()));
    glyphs_.push_back(glyph);
    ++item.count;
}

} // namespace engine::ui
