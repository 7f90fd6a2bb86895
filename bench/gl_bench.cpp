// One rendered 720x1280 frame (offscreen, Mesa llvmpipe) of 500 lit boxes under a full-screen
// UI: drawn by our renderer, and by a bare hand-written GL baseline drawing the same geometry
// (one shared box buffer, a uniform update and a draw per box, the UI's triangles and glyph
// quads uploaded and drawn in one call). Beside them our renderer draws a climbing frame without
// the UI: a 100-step ladder whose danger steps move their spikes every frame, level chunks
// and particles (bench/support/LadderScene.h). All wait for the GPU every iteration (glFinish
// plus reading a pixel back) so the times are of finished frames.
#include "bench/support/LadderScene.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/GlProgram.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fmt/core.h>
#include <memory>
#include <vector>

namespace {

namespace sdl = engine::backend::sdl;
using engine::core::SceneObject;
using engine::math::Color;
using engine::math::Matrix4x4;
using engine::math::Vector3;
using engine::object::Ref;
using namespace engine::render;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kBoxes = 500;

// The window, the world with its boxes and UI, and our renderer, made once for both runs.
struct Stage {
    // Declared first and so destroyed last among the members: the GL context has to outlast
    // whatever releases GL objects.
    std::unique_ptr<sdl::SdlWindow> window;
    std::unique_ptr<sdl::FontLibrary> fonts;
    std::unique_ptr<engine::runtime::Engine> engine;
    std::unique_ptr<sdl::GlRenderer> renderer;
    // Runs parallel to boxColors: entry i of both belongs to box i. These are copies taken while
    // the world is built, so a box moved later would still be drawn in its old place by the
    // baseline.
    std::vector<Matrix4x4> boxMatrices;
    std::vector<Color> boxColors;
    // The raw pointers here are borrowed from the engine's world and stay null if the window could
    // not be made.
    Camera* camera = nullptr;
    Mesh* box = nullptr;
    SceneObject* boxes = nullptr;
    SceneObject* menu = nullptr;
    std::unique_ptr<climb::bench::LadderScene> ladder;
    std::string error;

    // Only the window's creation may fail quietly: the text goes to `error` and the rest stays
    // unset. The renderer is made last, so a non-null `renderer` tells the benchmarks that the
    // whole stage stands.
    Stage() {
        // The final 0 keeps a value already in the environment, so another video driver can be
        // chosen from outside. It has to be set before the window is made, when SDL picks its
        // driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        try {
            sdl::WindowOptions options;
            options.hidden = true;
            // Waiting for a display's refresh would put its interval into the measured times.
            options.vsync = false;
            window = std::make_unique<sdl::SdlWindow>(options);
        } catch (const std::exception& e) {
            error = e.what();
            return;
        }
        std::string assets = std::string(CLIMB_SOURCE_DIR) + "/assets";
        fonts = std::make_unique<sdl::FontLibrary>(assets);
        // Hands over a plain pointer, so `fonts` must live until the destructor installs null
        // again. It is done before buildUi() so that the labels are made and laid out with these
        // fonts in place.
        engine::ui::FontMetrics::install(fonts.get());
        engine::device::Screen::setSize(kWidth, kHeight);
        engine = std::make_unique<engine::runtime::Engine>();
        engine->world().scenes().createScene("Bench");
        buildWorld();
        ladder = std::make_unique<climb::bench::LadderScene>(engine->world());
        buildUi();
        engine->runFrame(); // the UI builds its draw list
        renderer = std::make_unique<sdl::GlRenderer>(assets, *fonts);
    }

    // Draws the boxes' world under the menu, or the ladder's without it.
    void show(bool showBoxes) {
        // Exactly one of the two worlds is active after this call. The boxes' camera and light are
        // children of `boxes` and go on and off with them.
        boxes->setActive(showBoxes);
        menu->setActive(showBoxes);
        ladder->root().setActive(!showBoxes);
        ladder->fillParticles();
        // The benchmarks call the renderer without running engine frames, so the draw list has to
        // be rebuilt here for the menu's appearance or disappearance to reach it.
        engine::ui::UiSystem::instance().buildDrawList();
    }

    // Hangs the new object under `boxes`, so that one setActive() in show() covers it. `boxes`
    // must be set before the first call.
    SceneObject& inBoxes(const char* name) {
        SceneObject& object = SceneObject::create(name);
        object.transform().setParent(&boxes->transform(), false);
        return object;
    }

    void buildWorld() {
        boxes = &SceneObject::create("Boxes");
        SceneObject& cameraObject = inBoxes("Camera");
        cameraObject.transform().setPosition({0, 12, -34});
        cameraObject.transform().setRotation(engine::math::Quaternion::euler({20, 0, 0}));
        camera = &cameraObject.addComponent<Camera>();
        SceneObject& sun = inBoxes("Sun");
        sun.transform().setRotation(engine::math::Quaternion::euler({50, -30, 0}));
        sun.addComponent<Light>();
        box = &MeshFactory::box();
        auto& world = engine->world();
        const Color palette[4] = {
            {0.9f, 0.3f, 0.3f}, {0.3f, 0.8f, 0.4f}, {0.3f, 0.5f, 0.9f}, {0.9f, 0.8f, 0.3f}};
        Material* materials[4];
        for (int i = 0; i < 4; ++i) {
            // Four materials serve all 500 boxes, 125 each, which leaves a renderer free to group
            // boxes by material.
            materials[i] = &world.createDataAsset<Material>(palette[i]);
            materials[i]->notifyLoaded();
        }
        for (int i = 0; i < kBoxes; ++i) {
            SceneObject& object = inBoxes("Box");
            // Fills 25 columns, 4 rows deep, in 5 layers, with the divisions done on integers
            // before the cast. Box 137 has column 12, layer 1 and row 5 % 4 = 1, so it stands at
            // (0, 1.5, 3).
            Vector3 position{static_cast<float>(i % 25) - 12.0f, static_cast<float>(i / 100) * 1.5f,
                             static_cast<float>((i / 25) % 4) * 3.0f};
            object.transform().setPosition(position);
            // Turns by 0 to 89 degrees, so neighbours show different faces to the light: box 137
            // gets 959 % 90 = 59.
            object.transform().setRotation(
                engine::math::Quaternion::euler({0, static_cast<float>(i * 7 % 90), 0}));
            object.addComponent<MeshFilter>(Ref<Mesh>(box));
            object.addComponent<MeshRenderer>().setSharedMaterial(materials[i % 4]);
            // Taken after the position and rotation are set, as the stored matrix does not follow
            // later changes.
            boxMatrices.push_back(object.transform().localToWorldMatrix());
            boxColors.push_back(palette[i % 4]);
        }
    }

    void buildUi() {
        namespace ui = engine::ui;
        ui::RectTransform& root = ui::createUiObject("Canvas");
        root.sceneObject().addComponent<ui::Canvas>();
        menu = &root.sceneObject();
        ui::RectTransform& back = ui::createUiObject("Backdrop", &root);
        back.stretchToParent();
        // The alpha of 0.25 makes the whole screen a blended layer over the boxes, so fill cost is
        // part of the UI's share.
        back.sceneObject().addComponent<ui::Image>().setColor({0.0f, 0.0f, 0.1f, 0.25f});
        for (int i = 0; i < 12; ++i) {
            ui::RectTransform& button = ui::createUiObject("Button", &root);
            button.setAnchors({0.5f, 0}, {0.5f, 0});
            button.setSizeDelta({600, 80});
            // Buttons 80 high at a pitch of 95 leave gaps of 15. The last one, i = 11, sits at 60
            // + 1045 = 1105, still within the 1280 high screen.
            button.setAnchoredPosition({0, 60.0f + 95.0f * static_cast<float>(i)});
            button.sceneObject().addComponent<ui::Image>().setColor({0.2f, 0.4f, 0.9f, 0.8f});
            ui::RectTransform& label = ui::createUiObject("Label", &button);
            label.stretchToParent();
            auto& text = label.sceneObject().addComponent<ui::Text>();
            text.setText(fmt::format("Menu entry number {}", i + 1));
            text.setFontSize(36);
            text.setAlignment(ui::TextAnchor::MiddleCenter);
        }
    }

    // The renderer goes first, while the fonts it was given and the window's context still exist,
    // then the engine with its texts. The metrics pointer is withdrawn last, before the `fonts`
    // member itself is destroyed.
    ~Stage() {
        renderer.reset();
        engine.reset();
        engine::ui::FontMetrics::install(nullptr);
    }
};

// Built on the first call and kept to the end of the program. The library may call a benchmark
// function several times while it looks for an iteration count, and this keeps the set-up from
// being repeated.
Stage& stage() {
    static Stage s;
    return s;
}

// The last frame's draw calls and scene upload bytes (both the same every run). With
// GL_BENCH_CAPTURE=<folder> the frame is also written there as <name>.png, to look at what is
// measured and to compare renderers pixel by pixel.
void report(benchmark::State& state, Stage& s, const char* name) {
    state.counters["sceneDraws"] = s.renderer->stats().sceneDrawCalls;
    state.counters["uiDraws"] = s.renderer->stats().uiDrawCalls;
    state.counters["uploadBytes"] = static_cast<double>(s.renderer->stats().sceneUploadBytes);
    // Called after the timing loop, so writing the picture costs the measurement nothing. Without
    // the variable no capture is made.
    if (const char* folder = std::getenv("GL_BENCH_CAPTURE")) {
        s.renderer->capture(std::string(folder) + "/" + name + ".png", kWidth, kHeight);
    }
}

void finish() {
    unsigned char pixel[4];
    glFinish();
    // One RGBA pixel in unsigned bytes fills the four-byte array exactly. It is the middle one,
    // (360, 640).
    glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel[0]);
}

void BM_OurRenderer(benchmark::State& state) {
    Stage& s = stage();
    if (!s.renderer) {
        // The renderer is null only when the stage gave up at the window, so `error` holds the
        // reason.
        state.SkipWithError(("no GL context: " + s.error).c_str());
        return;
    }
    s.show(true);
    // One untimed frame takes the work that only the first frame after the switch needs.
    s.renderer->renderFrame(kWidth, kHeight);
    finish();
    for (auto _ : state) {
        s.renderer->renderFrame(kWidth, kHeight);
        finish();
    }
    report(state, s, "boxes");
}

// The ladder, chunks and particles; the danger steps' spikes move every frame.
void BM_OurLadderFrame(benchmark::State& state) {
    Stage& s = stage();
    if (!s.renderer) {
        state.SkipWithError(("no GL context: " + s.error).c_str());
        return;
    }
    s.show(false);
    int frame = 0;
    // The warm-up uses frame 0 and the loop goes on from 1, so the spikes are moved on before each
    // timed render too.
    s.ladder->moveSpikes(frame++);
    s.renderer->renderFrame(kWidth, kHeight);
    finish();
    for (auto _ : state) {
        s.ladder->moveSpikes(frame++);
        s.renderer->renderFrame(kWidth, kHeight);
        finish();
    }
    s.ladder->moveSpikes(0); // the captured picture's spikes do not depend on the run's length
    report(state, s, "ladder");
    // Leaves the boxes and menu showing again. The baseline copies the UI draw list when it is
    // constructed, before its own show() call, and would miss the menu if the ladder were still
    // up.
    s.show(true);
}

// Hand-written minimal GL for the same frame.
class Baseline {
public:
    // Copies the box mesh and the current UI draw list into plain arrays and buffers once. Later
    // draws read only the camera and the box matrices and colours from the stage. The GL context
    // must be current and the menu must be in the draw list.
    explicit Baseline(Stage& s)
        : stage_(s), program_(kVertex, kFragment), ui_(kUiVertex, kUiFragment) {
        model_ = program_.uniform("uModel");
        viewProjection_ = program_.uniform("uViewProjection");
        color_ = program_.uniform("uColor");
        toLight_ = program_.uniform("uToLight");
        uiMatrix_ = ui_.uniform("uMatrix");
        const Mesh& box = *s.box;
        std::vector<float> vertices;
        // Interleaves position and normal, six floats to a vertex: a stride of 24 bytes with the
        // normal at byte 12, as the attribute pointers below state.
        for (int i = 0; i < box.vertexCount(); ++i) {
            Vector3 p = box.positions()[static_cast<std::size_t>(i)];
            Vector3 n = box.normals()[static_cast<std::size_t>(i)];
            vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        indexCount_ = box.indexCount();
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        GLuint buffers[2];
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STATIC_DRAW);
        // The element buffer binding is recorded in the bound vertex array, so this must happen
        // while vao_ is bound. draw() then needs to bind only vao_.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(box.indices().size() * sizeof(std::uint32_t)),
                     box.indices().data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));

        glGenVertexArrays(1, &uiVao_);
        glBindVertexArray(uiVao_);
        glGenBuffers(1, &uiVbo_);
        glGenBuffers(1, &uiIbo_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
        glEnableVertexAttribArray(0);
        // Seven floats to a vertex, position then colour. The pointer remembers the buffer bound
        // now, so it holds even though uiVbo_ gets its data only in draw().
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        // Unbound so that later element buffer bindings do not alter uiVao_.
        glBindVertexArray(0);
        // The UI's geometry as plain coloured triangles: its quads and a quad per glyph.
        const engine::ui::UiDrawList& list = engine::ui::UiSystem::instance().drawList();
        for (const engine::ui::UiVertex& v : list.vertices()) {
            uiVertices_.insert(uiVertices_.end(), {v.position.x, v.position.y, v.position.z,
                                                   v.color.r, v.color.g, v.color.b, v.color.a});
        }
        // The list's own indices can be copied unchanged because its vertices went in first,
        // starting from 0.
        uiIndices_.assign(list.indices().begin(), list.indices().end());
        for (const engine::ui::UiGlyph& g : list.glyphs()) {
            // The number of vertices so far: with 364 floats stored, base is 52 and the glyph
            // becomes triangles 52, 53, 54 and 52, 54, 55. The corners must therefore run round
            // the quad in order. Glyphs follow the list's other geometry and so are drawn on top
            // of it.
            auto base = static_cast<std::uint32_t>(uiVertices_.size() / 7);
            for (const Vector3& c : g.corners) {
                uiVertices_.insert(uiVertices_.end(),
                                   {c.x, c.y, c.z, g.color.r, g.color.g, g.color.b, g.color.a});
            }
            uiIndices_.insert(uiIndices_.end(),
                              {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }

    // Sets its depth, culling and blending state anew on each call, because GL state persists: the
    // UI half leaves depth testing off and blending on for the next frame's boxes.
    void draw() {
        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_DEPTH_TEST);
        // glClear respects the depth mask, so with writes off the clear below would leave the old
        // depth values in place.
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        // GL takes counter-clockwise triangles as front-facing by default. This reverses it for
        // the box mesh, as culling would otherwise remove the faces turned to the camera.
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        glClearColor(0.19f, 0.3f, 0.47f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program_.id());
        // The view is applied first, then the projection. It is worked out again in each frame, so
        // it counts towards the measured time.
        Matrix4x4 vp = stage_.camera->projectionMatrix() * stage_.camera->worldToCameraMatrix();
        glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, vp.data());
        // Need not be of unit length, as the fragment shader normalises it.
        glUniform3f(toLight_, 0.4f, 0.7f, -0.5f);
        glBindVertexArray(vao_);
        for (std::size_t i = 0; i < stage_.boxMatrices.size(); ++i) {
            const Color& c = stage_.boxColors[i];
            glUniformMatrix4fv(model_, 1, GL_FALSE, stage_.boxMatrices[i].data());
            glUniform4f(color_, c.r, c.g, c.b, 1.0f);
            glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
        }
        // The UI comes after the boxes, blended over them in index order. Without the depth test
        // no box can hide it, and without culling the winding of its triangles does not matter.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(ui_.id());
        // The UI's vertices are in screen pixels; this maps 0 to 720 and 0 to 1280 onto the clip
        // range.
        Matrix4x4 pixels = Matrix4x4::orthographic(0, kWidth, 0, kHeight, -1, 1);
        glUniformMatrix4fv(uiMatrix_, 1, GL_FALSE, pixels.data());
        glBindVertexArray(uiVao_);
        // Needed besides the vertex array, which does not record the GL_ARRAY_BUFFER binding that
        // glBufferData writes to. The element buffer came with uiVao_.
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        // The data never changes after construction, yet it is uploaded in each frame so that the
        // baseline also pays for streaming its UI.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(float)),
                     uiVertices_.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(uiIndices_.size() * sizeof(std::uint32_t)),
                     uiIndices_.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(uiIndices_.size()), GL_UNSIGNED_INT,
                       nullptr);
        glBindVertexArray(0);
    }

private:
    // Locations 0 and 1 must match the attribute numbers set in the constructor. Using
    // mat3(uModel) for normals holds for boxes that are only turned and moved; uneven scaling
    // would need the inverse transpose.
    static constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vNormal;
void main() {
    vNormal = mat3(uModel) * aNormal;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";
    // A face turned away from the light keeps 0.2 of its colour and one facing it gets 1.2 times:
    // a channel of 0.9 comes to 1.08, beyond the 1.0 that a normalised colour buffer can store.
    static constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uToLight;
out vec4 fragColor;
void main() {
    float d = max(dot(normalize(vNormal), normalize(uToLight)), 0.0);
    fragColor = vec4(uColor.rgb * (0.2 + d), uColor.a);
}
)";
    static constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uMatrix;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";
    // No texture is sampled, so a glyph comes out as a filled rectangle. Keep this in mind when
    // comparing times or pictures with our renderer.
    static constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

    // The stage must outlive this object. It does for the static in BM_BareGlBaseline, which is
    // finished after stage()'s static and therefore destroyed before it.
    Stage& stage_;
    sdl::GlProgram program_;
    sdl::GlProgram ui_;
    // -1 is GL's answer for a uniform it does not find, and setting a uniform at -1 is silently
    // ignored.
    GLint model_ = -1, viewProjection_ = -1, color_ = -1, toLight_ = -1, uiMatrix_ = -1;
    GLuint vao_ = 0;
    GLsizei indexCount_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    std::vector<float> uiVertices_;
    std::vector<std::uint32_t> uiIndices_;
};

void BM_BareGlBaseline(benchmark::State& state) {
    Stage& s = stage();
    if (!s.renderer) {
        state.SkipWithError(("no GL context: " + s.error).c_str());
        return;
    }
    // Built once, after the check that a context exists, and reused when the library calls this
    // function again. It keeps the UI geometry copied at that moment; the rebuild in show() does
    // not reach it.
    static Baseline baseline(s);
    s.show(true);
    baseline.draw();
    finish();
    for (auto _ : state) {
        baseline.draw();
        finish();
    }
}

// At least two seconds per case, as frames take milliseconds: at 10 ms each that makes about 200
// iterations to average over.
BENCHMARK(BM_BareGlBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OurRenderer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OurLadderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
