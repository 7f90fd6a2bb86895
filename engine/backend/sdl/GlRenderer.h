#pragma once

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/GlyphAtlas.h"
#include "engine/backend/sdl/GpuMeshCache.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/backend/sdl/ScenePass.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/backend/sdl/UiPass.h"
#include "engine/render/RenderScene.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace engine::render {
class Camera;
}

namespace engine::backend::sdl {

// What the last frame cost.
struct FrameStats {
    int cameras = 0;
    int sceneDrawCalls = 0;
    int uiDrawCalls = 0;
    int meshUploads = 0; // uploads since the renderer was made
    // Buffer data the scene passes sent this frame: meshes, blend-shaped copies, particle
    // quads (uniforms and the UI's buffers are not counted).
    std::uint64_t sceneUploadBytes = 0;
};

// Draws a frame of the running world with OpenGL ES 3.0 into the current framebuffer: every
// enabled camera in draw order (its RenderScene: lit meshes, blend shapes, particles), the
// world-space UI with the main camera, then the screen-space UI on top. Needs a current GL
// context (SdlWindow) for its whole life; textures load from the asset folder, text comes
// from `fonts` (install them as the UI's FontMetrics so layout and glyphs agree).
//
// Steady frames allocate nothing: meshes are uploaded once per version, lists and staging
// buffers keep their capacity.
class GlRenderer {
public:
    GlRenderer(std::filesystem::path assetsRoot, const FontLibrary& fonts);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Background where no camera draws.
    math::Color emptyColor{0.0f, 0.0f, 0.0f, 1.0f};

    void renderFrame(int width, int height);
    // Waits for the GPU to finish and reads the framebuffer (rows from the top).
    void readPixels(int width, int height, RgbaImage& out);
    // Renders the world now and writes the framebuffer as PNG; false on failure. A super-size
    // factor above 1 renders offscreen at that multiple of the size, with the screen (and so
    // cameras and canvases that scale with it) sized to match for the moment.
    bool capture(const std::filesystem::path& file, int width, int height, int superSize = 1);

    const FrameStats& stats() const { return stats_; }
    GpuMeshCache& meshes() { return meshes_; }
    GlyphAtlas& atlas() { return atlas_; }

private:
    bool captureLarge(const std::filesystem::path& file, int width, int height);

    TextureCache textures_;
    GpuMeshCache meshes_;
    GlyphAtlas atlas_;
    ScenePass scenePass_;
    UiPass uiPass_;
    render::RenderScene scene_;
    std::vector<render::Camera*> cameras_;
    RgbaImage readback_;
    std::vector<std::uint8_t> row_;
    std::uint64_t frame_ = 0;
    std::uint64_t uploadedBefore_ = 0; // scene bytes sent before this frame
    FrameStats stats_;
};

} // namespace engine::backend::sdl
