/*
 * Turns the current state of the world into one image: it clears the target, draws the cameras one
 * after another and lays the UI over them. renderFrame() reads the UI's draw list without building
 * it, so a change of screen size needs a rebuild of that list first. Drawing goes to whichever
 * framebuffer is bound, and capture() relies on this to send the same path offscreen for enlarged
 * pictures.
 */
#include "engine/backend/sdl/GlRenderer.h"

#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstring>

namespace engine::backend::sdl {

// The passes are handed the caches and the atlas, so those are declared before them in the class
// and constructed first.
GlRenderer::GlRenderer(std::filesystem::path assetsRoot, const FontLibrary& fonts)
    : textures_(std::move(assetsRoot)), atlas_(fonts), scenePass_(meshes_, textures_),
      uiPass_(textures_, atlas_) {
    cameras_.reserve(8);
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::renderFrame(int width, int height) {
    ++frame_;
    stats_ = {};
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the depth mask, so state left from earlier drawing could
    // keep parts from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(emptyColor.r, emptyColor.g, emptyColor.b, emptyColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const ui::UiDrawList& ui = ui::UiSystem::instance().drawList();
    uiPass_.prepare(ui);

    render::Camera::allInDrawOrder(cameras_);
    const render::Camera* main = render::Camera::main();
    // With no main camera, the last one in draw order takes its place, so the world-space UI still
    // appears.
    if (main == nullptr && !cameras_.empty()) {
        main = cameras_.back();
    }
    for (render::Camera* camera : cameras_) {
        scene_.collect(*camera);
        scenePass_.draw(scene_, frame_);
        stats_.sceneDrawCalls += scenePass_.drawCalls();
        // Done inside the loop because scene_ is refilled for the next camera; cameras later in
        // the order draw after these layers.
        if (camera == main) {
            uiPass_.drawWorldLayers(ui, scene_.viewProjection());
        }
    }
    stats_.cameras = static_cast<int>(cameras_.size());
    uiPass_.drawScreenLayers(ui, width, height);
    stats_.uiDrawCalls = uiPass_.drawCalls();
    stats_.meshUploads = meshes_.uploads();
    // Both byte counts are running totals, so the frame's share is a difference: 500 before and
    // 620 now give 120.
    std::uint64_t uploaded = meshes_.uploadedBytes() + scenePass_.uploadedBytes();
    stats_.sceneUploadBytes = uploaded - uploadedBefore_;
    uploadedBefore_ = uploaded;
    if (frame_ % 60 == 0) {
        meshes_.sweep(frame_);
    }
}

void GlRenderer::readPixels(int width, int height, RgbaImage& out) {
    out.width = width;
    out.height = height;
    std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    out.pixels.resize(rowBytes * static_cast<std::size_t>(height));
    glFinish();
    // Rows must come without padding, as the swap below steps by exactly rowBytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    // GL's first row is the bottom one.
    row_.resize(rowBytes);
    // Of 5 rows, 0 swaps with 4 and 1 with 3; row 2 stays in place.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = &out.pixels[static_cast<std::size_t>(y) * rowBytes];
        std::uint8_t* bottom = &out.pixels[static_cast<std::size_t>(height - 1 - y) * rowBytes];
        std::memcpy(row_.data(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, row_.data(), rowBytes);
    }
}

bool GlRenderer::captureLarge(const std::filesystem::path& file, int width, int height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width > maxSize || height > maxSize) {
        return false;
    }
    GLuint framebuffer = 0;
    GLuint buffers[2] = {};
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        // Calls back with the default super size of 1, so it renders straight into the framebuffer
        // bound above.
        ok = capture(file, width, height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, buffers);
    glDeleteFramebuffers(1, &framebuffer);
    return ok;
}

bool GlRenderer::capture(const std::filesystem::path& file, int width, int height, int superSize) {
    if (superSize > 1) {
        // Cameras and canvases size themselves from the screen: make it the large one.
        math::Rect safeArea = device::Screen::safeArea();
        int screenWidth = device::Screen::width();
        int screenHeight = device::Screen::height();
        device::Screen::setSize(width * superSize, height * superSize);
        // The list still holds the layout for the old size; it is rebuilt here and once more after
        // the screen is restored.
        ui::UiSystem::instance().buildDrawList();
        bool ok = captureLarge(file, width * superSize, height * superSize);
        device::Screen::setSize(screenWidth, screenHeight);
        device::Screen::setSafeArea(safeArea);
        ui::UiSystem::instance().buildDrawList();
        return ok;
    }
    renderFrame(width, height);
    readPixels(width, height, readback_);
    // The window has no use for alpha; a screenshot is opaque.
    for (std::size_t i = 3; i < readback_.pixels.size(); i += 4) {
        readback_.pixels[i] = 255;
    }
    return writePng(file, readback_);
}

} // namespace engine::backend::sdl
