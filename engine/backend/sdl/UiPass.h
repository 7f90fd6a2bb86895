#pragma once

#include "engine/backend/sdl/ColorVertexBuffers.h"
#include "engine/backend/sdl/GlProgram.h"
#include "engine/backend/sdl/GlyphAtlas.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/math/Matrix4x4.h"
#include "engine/ui/UiDrawList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::backend::sdl {

// Draws the UI's draw list: images and fills as textured triangles, text as glyph quads
// sampling the glyph atlas, in the list's order, straight-alpha blended, scissored where an
// item is clipped. All vertices of a frame go up in one upload (triangles and glyph quads in
// one buffer); glyphs new to the atlas go up as the changed rows of the atlas texture.
class UiPass {
public:
    UiPass(TextureCache& textures, GlyphAtlas& atlas);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Uploads the list's geometry; call once per frame before drawing its layers.
    void prepare(const ui::UiDrawList& list);
    // Screen-space layers over the whole framebuffer (pixels, origin bottom-left).
    void drawScreenLayers(const ui::UiDrawList& list, int width, int height);
    // World-space layers with a camera's view-projection, depth-tested against the scene.
    void drawWorldLayers(const ui::UiDrawList& list, const math::Matrix4x4& viewProjection);

    int drawCalls() const { return drawCalls_; }

private:
    void drawLayer(const ui::UiDrawList& list, const ui::UiLayer& layer);
    void begin(const float* matrix);
    void uploadAtlas();
    void appendGlyphs(const ui::UiDrawList& list);

    TextureCache& textures_;
    GlyphAtlas& atlas_;
    // Plain colour, RGBA texture, glyph coverage: untextured quads skip the texture fetch.
    static constexpr int kModes = 3;
    std::array<std::unique_ptr<GlProgram>, kModes> programs_;
    std::array<GLint, kModes> matrix_{};
    std::array<GLint, kModes> texture_{};
    int mode_ = -1;
    ColorVertexBuffers buffers_;
    GLuint atlasTexture_ = 0;

    // The list's vertices followed by the glyph quads; its indices followed by theirs.
    std::vector<ui::UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    // Per draw item: where its glyph quads' indices start (glyph items only).
    std::vector<std::uint32_t> glyphIndexStart_;
    int drawCalls_ = 0;
};

} // namespace engine::backend::sdl
