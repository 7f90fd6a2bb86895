/*
 * Merges a draw list's triangles with quads built for its text, uploads them together, then
 * replays the list layer by layer. prepare() must run first, with the same list the draw calls
 * get, because glyphIndexStart_ is addressed by item position. Both draw methods set shared state
 * through begin() and leave the items to drawLayer(), which switches program, texture and scissor
 * only when they change.
 */
#include "engine/backend/sdl/UiPass.h"

#include <cmath>
#include <cstddef>
#include <fmt/core.h>
#include <string>

namespace engine::backend::sdl {

namespace {

// MODE 0: plain colour, 1: colour times an RGBA texture, 2: colour with the coverage of a
// one-channel glyph atlas as alpha.
constexpr const char* kUiFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#if MODE == 0
    fragColor = vColor;
#elif MODE == 1
    fragColor = vColor * texture(uTexture, vUv);
#else
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
#endif
}
)";

// GLSL ES requires the version directive to come first, so MODE is defined between it and the
// shared body. The body is passed as an argument, which keeps fmt from reading its braces as
// placeholders.
std::string fragmentSource(int mode) {
    return fmt::format("#version 300 es\n#define MODE {}\n{}", mode, kUiFragment);
}

// The vertex structs are copied to the GPU byte for byte: uv has to start at byte 12 and colour at
// byte 20.
static_assert(sizeof(ui::UiVertex) == ColorVertexBuffers::kStride &&
                  offsetof(ui::UiVertex, uv) == 3 * sizeof(float) &&
                  offsetof(ui::UiVertex, color) == 5 * sizeof(float),
              "UiVertex is uploaded as it is");

// World-space text is rasterised at this size whatever its units.
constexpr float kWorldGlyphPixels = 48.0f;

} // namespace

UiPass::UiPass(TextureCache& textures, GlyphAtlas& atlas) : textures_(textures), atlas_(atlas) {
    for (int mode = 0; mode < kModes; ++mode) {
        auto& program = programs_[static_cast<std::size_t>(mode)];
        program = std::make_unique<GlProgram>(ColorVertexBuffers::kVertexShader,
                                              fragmentSource(mode).c_str());
        matrix_[static_cast<std::size_t>(mode)] = program->uniform("uMatrix");
        texture_[static_cast<std::size_t>(mode)] = program->uniform("uTexture");
    }
    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_.size(), atlas_.size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas_.pixels());
    // The atlas has a single level, and GL's default minifying filter expects mipmaps, so it has
    // to be replaced for the texture to be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The complete atlas has just gone up, so uploadAtlas() need not send those rows again.
    atlas_.markClean();
}

UiPass::~UiPass() {
    glDeleteTextures(1, &atlasTexture_);
}

// Expects the list's own geometry in vertices_ and indices_ already: glyph quads go after it,
// which keeps the list's indices valid.
void UiPass::appendGlyphs(const ui::UiDrawList& list) {
    auto items = list.items();
    glyphIndexStart_.resize(items.size());
    std::uint32_t worldEnd = 0; // items before this belong to world-space layers
    for (const ui::UiLayer& layer : list.layers()) {
        if (layer.mode == ui::RenderMode::WorldSpace) {
            // A single bound is enough as long as world-space layers precede the others: a layer
            // starting at item 5 with 5 items gives 10, so item 10 is the first screen item.
            worldEnd = std::max(worldEnd, layer.firstItem + layer.itemCount);
        }
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ui::UiDrawItem& item = items[i];
        if (item.kind != ui::UiDrawKind::Glyphs) {
            continue;
        }
        glyphIndexStart_[i] = static_cast<std::uint32_t>(indices_.size());
        std::string_view font = list.name(item.resource);
        bool world = i < worldEnd;
        for (const ui::UiGlyph& g : list.glyphs(item)) {
            // This request can make the atlas start over, which moves glyphs placed earlier in
            // this pass; prepare() notices by the changed generation.
            AtlasGlyph a =
                atlas_.glyph(font, g.codepoint, world ? kWorldGlyphPixels : g.pixelSize, g.bold);
            auto base = static_cast<std::uint32_t>(vertices_.size());
            // These follow the order of g.corners: up the left edge from uvMax.y to uvMin.y, then
            // back along the right one.
            const math::Vector2 uvs[4] = {{a.uvMin.x, a.uvMax.y},
                                          {a.uvMin.x, a.uvMin.y},
                                          {a.uvMax.x, a.uvMin.y},
                                          {a.uvMax.x, a.uvMax.y}};
            for (int k = 0; k < 4; ++k) {
                vertices_.push_back({g.corners[static_cast<std::size_t>(k)], uvs[k], g.color});
            }
            // Blank glyphs keep their (empty) quad so counts stay aligned with the list.
            const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
            // With base 40 the triangles are 40, 41, 42 and 40, 42, 43. drawLayer() relies on six
            // indices per glyph.
            indices_.insert(indices_.end(), std::begin(quad), std::end(quad));
        }
    }
}

void UiPass::uploadAtlas() {
    if (atlas_.dirtyEnd() <= atlas_.dirtyBegin()) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int first = atlas_.dirtyBegin();
    // Sends full-width rows, so only the start row needs an offset: rows 96 to 128 of a 1024-wide
    // atlas are 32 rows from byte 98304.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, atlas_.size(), atlas_.dirtyEnd() - first, GL_RED,
                    GL_UNSIGNED_BYTE,
                    atlas_.pixels() +
                        static_cast<std::size_t>(first) * static_cast<std::size_t>(atlas_.size()));
    atlas_.markClean();
}

void UiPass::prepare(const ui::UiDrawList& list) {
    auto vertices = list.vertices();
    auto indices = list.indices();
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::uint32_t generation = atlas_.generation();
        // Assigning drops any quads left by the previous pass or frame, so a repeated pass starts
        // from the list's geometry alone.
        vertices_.assign(vertices.begin(), vertices.end());
        indices_.assign(indices.begin(), indices.end());
        appendGlyphs(list);
        if (atlas_.generation() == generation) {
            break; // else the atlas started over midway: earlier glyphs moved, place them again
        }
    }
    // Has to follow the passes above, since placing glyphs is what changes atlas rows.
    uploadAtlas();
    buffers_.uploadVertices(vertices_.data(), vertices_.size() * sizeof(ui::UiVertex));
    buffers_.uploadIndices(indices_.data(), indices_.size());
    drawCalls_ = 0;
}

void UiPass::begin(const float* matrix) {
    // All programs get the matrix up front, so drawLayer() can switch between them without setting
    // uniforms.
    for (int mode = 0; mode < kModes; ++mode) {
        glUseProgram(programs_[static_cast<std::size_t>(mode)]->id());
        glUniformMatrix4fv(matrix_[static_cast<std::size_t>(mode)], 1, GL_FALSE, matrix);
        glUniform1i(texture_[static_cast<std::size_t>(mode)], 0);
    }
    // The loop leaves its last program bound; -1 matches no mode, so the first item drawn selects
    // its own.
    mode_ = -1;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(buffers_.vertexArray());
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is weighted by source alpha, but alpha itself is not: 0.5 over 0.5 gives 0.5 + 0.5 *
    // 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
}

void UiPass::drawLayer(const ui::UiDrawList& list, const ui::UiLayer& layer) {
    GLuint bound = 0;
    bool scissor = false;
    for (const ui::UiDrawItem& item : list.items(layer)) {
        bool glyphs = item.kind == ui::UiDrawKind::Glyphs;
        // A first request may load the image and bind it as a side effect. The new texture differs
        // from bound, so the check below still binds and records it.
        GLuint texture = glyphs ? atlasTexture_ : textures_.get(list.name(item.resource));
        // Comparing with white() also sends names that failed to load down the untextured path.
        int mode = glyphs ? 2 : (texture == textures_.white() ? 0 : 1);
        if (mode != mode_) {
            glUseProgram(programs_[static_cast<std::size_t>(mode)]->id());
            mode_ = mode;
        }
        if (mode != 0 && texture != bound) {
            glBindTexture(GL_TEXTURE_2D, texture);
            bound = texture;
        }
        if (item.clipped != scissor) {
            item.clipped ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
            scissor = item.clipped;
        }
        if (item.clipped) {
            // Negative sizes are clamped to zero because glScissor rejects them with an error and
            // would keep the previous item's box.
            glScissor(static_cast<GLint>(std::floor(item.clip.x)),
                      static_cast<GLint>(std::floor(item.clip.y)),
                      static_cast<GLsizei>(std::ceil(std::max(item.clip.width, 0.0f))),
                      static_cast<GLsizei>(std::ceil(std::max(item.clip.height, 0.0f))));
        }
        std::uint32_t first = item.first;
        std::uint32_t count = item.count;
        if (glyphs) {
            // The item's position in the whole list, not in the layer; the subtraction needs
            // items(layer) to be a view into the array items() returns.
            std::size_t index = static_cast<std::size_t>(&item - list.items().data());
            first = glyphIndexStart_[index];
            // For text, item.count is a number of glyphs: 3 glyphs draw 18 indices.
            count = item.count * 6;
        }
        // The last argument is a byte offset into the bound index buffer, so first = 12 becomes
        // 48.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(first) * sizeof(std::uint32_t)));
        ++drawCalls_;
    }
    // A scissor test left on would also clip later layers and glClear.
    if (scissor) {
        glDisable(GL_SCISSOR_TEST);
    }
}

void UiPass::drawScreenLayers(const ui::UiDrawList& list, int width, int height) {
    math::Matrix4x4 pixels = math::Matrix4x4::orthographic(0.0f, static_cast<float>(width), 0.0f,
                                                           static_cast<float>(height), -1.0f, 1.0f);
    glViewport(0, 0, width, height);
    // Without depth testing, later layers simply cover earlier ones.
    glDisable(GL_DEPTH_TEST);
    begin(pixels.data());
    for (const ui::UiLayer& layer : list.layers()) {
        if (layer.mode != ui::RenderMode::WorldSpace) {
            drawLayer(list, layer);
        }
    }
    // glClear obeys the depth mask as well, so leaving it off would stop a later depth clear from
    // working.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Sets no viewport, so the one current at the call applies. Depth is tested but not written: the
// scene can hide these layers, while among themselves list order decides.
void UiPass::drawWorldLayers(const ui::UiDrawList& list, const math::Matrix4x4& viewProjection) {
    glEnable(GL_DEPTH_TEST);
    begin(viewProjection.data());
    for (const ui::UiLayer& layer : list.layers()) {
        if (layer.mode == ui::RenderMode::WorldSpace) {
            drawLayer(list, layer);
        }
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

} // namespace engine::backend::sdl
