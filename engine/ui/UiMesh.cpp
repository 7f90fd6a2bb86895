/*
 * Collects one mesh's triangles and glyphs, with draw items describing which ranges to draw. Both
 * add methods get their item from itemFor(), append their data and then raise the item's count, so
 * consecutive additions with the same state share one item.
 */
#include "engine/ui/UiMesh.h"

namespace engine::ui {

void UiMesh::clear() {
    items_.clear();
    vertices_.clear();
    indices_.clear();
    glyphs_.clear();
}

// Only the last item is a candidate for merging, since joining an earlier one would change the
// drawing order and break its contiguous range. A new item starts with count 0, and the caller
// adds to it.
UiDrawItem& UiMesh::itemFor(UiDrawKind kind, std::uint32_t resource, object::ObjectId source,
                            const math::Rect* clip, std::uint32_t first) {
    const bool clipped = clip != nullptr;
    if (!items_.empty()) {
        UiDrawItem& last = items_.back();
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

void UiMesh::addTriangles(std::uint32_t texture, std::span<const UiVertex> vertices,
                          std::span<const std::uint16_t> triangles, object::ObjectId source,
                          const math::Rect* clip) {
    if (vertices.empty() || triangles.empty()) {
        return;
    }
    UiDrawItem& item = itemFor(UiDrawKind::Triangles, texture, source, clip,
                               static_cast<std::uint32_t>(indices_.size()));
    // Incoming indices count from the caller's first vertex: with 40 vertices already stored,
    // index 2 becomes 42.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (std::uint16_t index : triangles) {
        indices_.push_back(base + index);
    }
    item.count += static_cast<std::uint32_t>(triangles.size());
}

void UiMesh::addGlyph(std::uint32_t font, const UiGlyph& glyph, object::ObjectId source,
                      const math::Rect* clip) {
    UiDrawItem& item =
        itemFor(UiDrawKind::Glyphs, font, source, clip, static_cast<std::uint32_t>(glyphs_.size()));
    glyphs_.push_back(glyph);
    ++item.count;
}

// Compares sizes only; the contents may differ, which is what allows a changed mesh to be written
// in place.
bool UiMeshPlacement::fits(const UiMesh& mesh) const {
    return mesh.items().size() == itemCount && mesh.vertices().size() == vertexCount &&
           mesh.indices().size() == indexCount && mesh.glyphs().size() == glyphCount;
}

} // namespace engine::ui
