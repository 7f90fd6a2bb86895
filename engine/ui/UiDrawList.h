#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/ObjectId.h"
#include "engine/ui/RenderMode.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::ui {

class UiMesh;
struct UiMeshPlacement;

// One vertex of the UI's triangles. Positions are screen pixels (origin bottom-left, y up,
// z = 0) for screen-space layers and world units for world-space layers. Texture coordinates
// have (0, 0) at the bottom-left of the texture and v up. Colours are straight (not
// premultiplied) alpha, already multiplied by canvas-group alpha.
struct UiVertex {
    math::Vector3 position;
    math::Vector2 uv;
    math::Color color;
};

// One character to draw: the quad of its glyph box (bottom-left, top-left, top-right,
// bottom-right, in the layer's space; italic text comes sheared), the glyph to put in it and
// the size to rasterise it at. The box is the one FontMetrics::glyph gave for the code point,
// so a backend whose metrics came from the same font maps its bitmap onto the quad exactly.
struct UiGlyph {
    std::array<math::Vector3, 4> corners;
    math::Color color;
    char32_t codepoint = 0;
    // Font size times the layer's scale: screen pixels for screen-space layers.
    float pixelSize = 0.0f;
    bool bold = false;
};

enum class UiDrawKind : std::uint8_t { Triangles, Glyphs };

// A run of drawing from one graphic with one texture or font. Triangles: `count` indices
// starting at `first` in indices(), each triple one triangle, indices relative to the whole
// vertex array, textured with `resource` (0 = no texture: plain colour). Glyphs: `count`
// glyphs starting at `first` in glyphs(), in the font whose key is `resource` (0 = the
// default font). When `clipped`, nothing outside `clip` (screen pixels) is drawn.
struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Triangles;
    std::uint32_t resource = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    object::ObjectId source;
    bool clipped = false;
    math::Rect clip;
};

// One canvas layer: its items in drawing order (later items over earlier ones).
struct UiLayer {
    object::ObjectId canvas;
    RenderMode mode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    std::uint32_t firstItem = 0;
    std::uint32_t itemCount = 0;
};

// What the UI asks the backend to draw in one frame, layers in drawing order: world-space
// layers belong to the camera's pass, screen-space layers go over the frame by ascending
// sorting order. Texture and font keys are interned: name(id) gives the string (texture name
// of a Sprite, or Font::key()). It is assembled from the graphics' own meshes (UiMesh);
// rebuilding keeps every buffer's capacity and the names, so a steady frame allocates nothing.
class UiDrawList {
public:
    UiDrawList();

    std::span<const UiLayer> layers() const { return layers_; }
    std::span<const UiDrawItem> items() const { return items_; }
    std::span<const UiDrawItem> items(const UiLayer& layer) const;
    std::span<const UiVertex> vertices() const { return vertices_; }
    std::span<const std::uint32_t> indices() const { return indices_; }
    std::span<const UiGlyph> glyphs() const { return glyphs_; }
    std::span<const UiGlyph> glyphs(const UiDrawItem& item) const;

    // The texture name or font key of an id; id 0 is the empty name.
    std::string_view name(std::uint32_t id) const;
    std::uint32_t intern(std::string_view name);

    // Items drawn for one graphic, in order (tests and tools).
    std::vector<const UiDrawItem*> itemsFrom(object::ObjectId source) const;

    void clear();

    // Building, used by the UI system.
    void beginLayer(object::ObjectId canvas, RenderMode mode, int sortingOrder);
    void endLayer();
    // Copies a graphic's mesh to the end of the current layer and says where it went.
    void append(const UiMesh& mesh, UiMeshPlacement& placement);
    // Writes a mesh over the one placed at `placement`; false (nothing written) unless it has
    // exactly the placed sizes.
    bool overwrite(const UiMesh& mesh, const UiMeshPlacement& placement);

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    void copy(const UiMesh& mesh, const UiMeshPlacement& placement);

    std::vector<UiLayer> layers_;
    std::vector<UiDrawItem> items_;
    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<UiGlyph> glyphs_;
    std::vector<std::string> names_;
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> ids_;
    bool inLayer_ = false;
};

} // namespace engine::ui
