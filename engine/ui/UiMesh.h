#pragma once

#include "engine/math/Rect.h"
#include "engine/object/ObjectId.h"
#include "engine/ui/UiDrawList.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine::ui {

// The drawing of one graphic, kept between frames so that an unchanged graphic costs a copy
// (or nothing) instead of being built again. Same layout as the draw list's buffers, with
// item ranges and triangle indices relative to this mesh; texture and font ids are the draw
// list's interned names.
class UiMesh {
public:
    std::span<const UiDrawItem> items() const { return items_; }
    std::span<const UiVertex> vertices() const { return vertices_; }
    std::span<const std::uint32_t> indices() const { return indices_; }
    std::span<const UiGlyph> glyphs() const { return glyphs_; }

    // Keeps the buffers' capacity.
    void clear();
    // Appends vertices and triangles (indices relative to the appended vertices).
    void addTriangles(std::uint32_t texture, std::span<const UiVertex> vertices,
                      std::span<const std::uint16_t> triangles, object::ObjectId source,
                      const math::Rect* clip);
    void addGlyph(std::uint32_t font, const UiGlyph& glyph, object::ObjectId source,
                  const math::Rect* clip);

private:
    UiDrawItem& itemFor(UiDrawKind kind, std::uint32_t resource, object::ObjectId source,
                        const math::Rect* clip, std::uint32_t first);

    std::vector<UiDrawItem> items_;
    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<UiGlyph> glyphs_;
};

// Where a mesh was copied into a draw list: the first element of each buffer and how many.
struct UiMeshPlacement {
    std::uint32_t item = 0;
    std::uint32_t itemCount = 0;
    std::uint32_t vertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t index = 0;
    std::uint32_t indexCount = 0;
    std::uint32_t glyph = 0;
    std::uint32_t glyphCount = 0;

    // Whether `mesh` has exactly the sizes of the placed one (it can be written over it).
    bool fits(const UiMesh& mesh) const;
};

} // namespace engine::ui
