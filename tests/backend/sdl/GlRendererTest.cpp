#include "GlFixture.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

#include <filesystem>

namespace engine::testing {
namespace {

using math::Color;
using math::Vector3;

const Color kBackground{0.1f, 0.2f, 0.4f, 1.0f};

class GlRendererTest : public GlFixture {};

ui::Image& cornerImage(ui::RectTransform& canvas, const Color& color) {
    ui::RectTransform& rect = ui::createUiObject("Corner", &canvas);
    rect.setAnchors({0, 1}, {0, 1});
    rect.setPivot({0, 1});
    rect.setSizeDelta({24, 24});
    rect.setAnchoredPosition({0, 0});
    auto& image = rect.sceneObject().addComponent<ui::Image>();
    image.setColor(color);
    return image;
}

ui::Text& bottomLabel(ui::RectTransform& canvas, std::string text, float size) {
    ui::RectTransform& rect = ui::createUiObject("Label", &canvas);
    rect.setAnchors({0, 0}, {1, 0});
    rect.setPivot({0.5f, 0});
    rect.setSizeDelta({0, 50});
    auto& label = rect.sceneObject().addComponent<ui::Text>();
    label.setText(std::move(text));
    label.setFontSize(size);
    label.setColor(Color::white);
    return label;
}

// The written screenshot of a small known scene: a red box in the middle, the clear colour
// around it, a green UI image in the top-left corner and white text along the bottom.
TEST_F(GlRendererTest, ScreenshotShowsSceneAndUi) {
    makeCamera(kBackground);
    makeBox("Box", {0, 0, 0}, &makeMaterial(Color::red, render::ShaderKind::Unlit));
    ui::RectTransform& canvas = makeCanvas();
    cornerImage(canvas, Color::green);
    bottomLabel(canvas, "Wow", 40);
    frames(1);

    std::filesystem::path file =
        std::filesystem::path(CLIMB_TEST_BINARY_DIR) / "backend-screenshot.png";
    std::filesystem::remove(file);
    ASSERT_TRUE(renderer_->capture(file, kWidth, kHeight));
    backend::sdl::RgbaImage png;
    ASSERT_TRUE(backend::sdl::readPng(file, png));
    ASSERT_EQ(png.width, kWidth);
    ASSERT_EQ(png.height, kHeight);
    auto at = [&png](int x, int yFromTop) {
        const std::uint8_t* p = png.at(x, yFromTop);
        return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    };
    EXPECT_TRUE(colorNear(at(kWidth / 2, kHeight / 2), Color::red));
    EXPECT_TRUE(colorNear(at(kWidth - 3, kHeight / 2), kBackground));
    EXPECT_TRUE(colorNear(at(kWidth / 2, 60), kBackground));
    EXPECT_TRUE(colorNear(at(5, 5), Color::green));
    EXPECT_TRUE(colorNear(at(30, 5), kBackground));
    int textPixels = 0;
    for (int y = kHeight - 50; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            textPixels += colorNear(at(x, y), kBackground, 0.05f) ? 0 : 1;
        }
    }
    EXPECT_GT(textPixels, 40);
}

// A super-sized capture renders the same picture at a multiple of the size (a canvas scaled
// with the screen grows with it), and leaves the screen as it was.
TEST_F(GlRendererTest, SuperSizedCaptureScalesThePicture) {
    makeCamera(kBackground);
    makeBox("Box", {0, 0, 0}, &makeMaterial(Color::red, render::ShaderKind::Unlit));
    ui::RectTransform& canvas = makeCanvas();
    auto& scaler = canvas.sceneObject().addComponent<ui::CanvasScaler>();
    scaler.uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {kWidth, kHeight};
    cornerImage(canvas, Color::green);
    frames(1);
    std::filesystem::path file =
        std::filesystem::path(CLIMB_TEST_BINARY_DIR) / "backend-screenshot-x2.png";
    ASSERT_TRUE(renderer_->capture(file, kWidth, kHeight, 2));
    EXPECT_EQ(device::Screen::width(), kWidth);
    EXPECT_EQ(device::Screen::height(), kHeight);
    backend::sdl::RgbaImage png;
    ASSERT_TRUE(backend::sdl::readPng(file, png));
    ASSERT_EQ(png.width, 2 * kWidth);
    ASSERT_EQ(png.height, 2 * kHeight);
    const std::uint8_t* centre = png.at(kWidth, kHeight);
    EXPECT_TRUE(
        colorNear({centre[0] / 255.0f, centre[1] / 255.0f, centre[2] / 255.0f}, Color::red));
    const std::uint8_t* corner = png.at(40, 40); // the 24-pixel image is 48 pixels now
    EXPECT_TRUE(
        colorNear({corner[0] / 255.0f, corner[1] / 255.0f, corner[2] / 255.0f}, Color::green));
    const std::uint8_t* beside = png.at(60, 10);
    EXPECT_TRUE(
        colorNear({beside[0] / 255.0f, beside[1] / 255.0f, beside[2] / 255.0f}, kBackground));
}

// Lighting: the face turned to the camera is fully lit when the light comes from behind the
// camera, and only ambient when it comes from behind the box. A wrong winding or normal
// transform would show the back faces or light the wrong side.
TEST_F(GlRendererTest, LitFaceFollowsLightDirection) {
    struct Case {
        float lightYaw; // 0: the light travels +z, away from the camera
        float expected;
    };
    const Case cases[] = {{0.0f, 1.0f}, {180.0f, 0.2f}, {90.0f, 0.2f}};
    makeCamera(kBackground);
    render::MeshRenderer& box = makeBox("Box", {0, 0, 0}, &makeMaterial(Color::white));
    box.transform().setLocalScale({2, 2, 2});
    core::SceneObject& sun = core::SceneObject::create("Sun");
    sun.addComponent<render::Light>();
    for (const Case& c : cases) {
        sun.transform().setRotation(math::Quaternion::euler({0, c.lightYaw, 0}));
        draw();
        float v = c.expected;
        EXPECT_TRUE(colorNear(pixel(kWidth / 2, kHeight / 2), {v, v, v}, 0.02f))
            << "light yaw " << c.lightYaw;
    }
}

// Blend shapes move the drawn geometry: a box shifted right at full weight leaves the centre.
TEST_F(GlRendererTest, BlendShapeWeightsMoveGeometry) {
    makeCamera(kBackground);
    auto& mesh = world().createDataAsset<render::Mesh>();
    mesh.copyFrom(render::MeshFactory::box());
    std::vector<Vector3> shift(static_cast<std::size_t>(mesh.vertexCount()), Vector3{1.2f, 0, 0});
    mesh.addBlendShape("shift", shift);
    core::SceneObject& object = core::SceneObject::create("Skinned");
    auto& skinned =
        object.addComponent<render::SkinnedMeshRenderer>(object::Ref<render::Mesh>(mesh));
    skinned.setSharedMaterial(&makeMaterial(Color::red, render::ShaderKind::Unlit));

    struct Case {
        float weight;
        bool centreRed;
        bool rightRed;
    };
    const Case cases[] = {{0.0f, true, false}, {100.0f, false, true}, {0.0f, true, false}};
    for (const Case& c : cases) {
        skinned.setBlendShapeWeight(0, c.weight);
        draw();
        EXPECT_EQ(colorNear(pixel(kWidth / 2, kHeight / 2), Color::red), c.centreRed)
            << "weight " << c.weight;
        EXPECT_EQ(colorNear(pixel(101, kHeight / 2), Color::red), c.rightRed)
            << "weight " << c.weight;
    }
}

// One upload per mesh version; a blended copy goes up again only when its weights change.
TEST_F(GlRendererTest, UploadsOnlyWhatChanged) {
    makeCamera(kBackground);
    render::MeshRenderer& box = makeBox("Box", {0, 0, 0}, &makeMaterial(Color::red));
    makeBox("Twin", {1, 0, 0}, box.sharedMaterial().get()); // same mesh, same upload
    auto& mesh = world().createDataAsset<render::Mesh>();
    mesh.copyFrom(render::MeshFactory::box());
    mesh.addBlendShape("grow", std::vector<Vector3>(static_cast<std::size_t>(mesh.vertexCount()),
                                                    Vector3{0, 1, 0}));
    auto& skinned = core::SceneObject::create("Skinned").addComponent<render::SkinnedMeshRenderer>(
        object::Ref<render::Mesh>(mesh));
    skinned.setSharedMaterial(box.sharedMaterial());
    skinned.setBlendShapeWeight(0, 50);

    draw();
    draw();
    EXPECT_EQ(renderer_->stats().meshUploads, 2);
    skinned.setBlendShapeWeight(0, 60);
    draw();
    draw();
    EXPECT_EQ(renderer_->stats().meshUploads, 3);
    mesh.recalculateNormals(); // new version of the bent mesh
    draw();
    EXPECT_EQ(renderer_->stats().meshUploads, 4);
}

// Particles are drawn as camera-facing quads where the system holds them.
TEST_F(GlRendererTest, ParticlesAreDrawn) {
    makeCamera(Color::black);
    core::SceneObject& object = core::SceneObject::create("Sparks");
    auto& particles = object.addComponent<render::ParticleSystem>();
    particles.playOnEnable = false;
    particles.startSpeed = 0.0f;
    particles.startSize = 1.5f;
    particles.startLifetime = 100.0f;
    particles.startColor = Color::yellow;
    particles.shape = render::ParticleShape::Point;
    particles.emit(5);
    draw();
    Color centre = pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 0.5f);
    EXPECT_GT(centre.g, 0.5f);
    EXPECT_LT(centre.b, 0.1f);
    EXPECT_TRUE(colorNear(pixel(3, 3), Color::black));
}

// Canvas-group alpha fades what is under it, and later siblings draw over earlier ones.
TEST_F(GlRendererTest, CanvasGroupAlphaAndDrawOrder) {
    makeCamera(Color::black);
    ui::RectTransform& canvas = makeCanvas();
    ui::RectTransform& faded = ui::createUiObject("Faded", &canvas);
    faded.stretchToParent();
    faded.sceneObject().addComponent<ui::Image>().setColor(Color::white);
    auto& group = faded.sceneObject().addComponent<ui::CanvasGroup>();
    group.setAlpha(0.5f);
    ui::RectTransform& top = ui::createUiObject("Top", &canvas);
    top.setSizeDelta({20, 20});
    top.sceneObject().addComponent<ui::Image>().setColor(Color::blue);
    draw();
    EXPECT_TRUE(colorNear(pixel(5, 5), {0.5f, 0.5f, 0.5f}, 0.01f));
    EXPECT_TRUE(colorNear(pixel(kWidth / 2, kHeight / 2), Color::blue));
}

// A rect mask scissors its children: an image larger than the mask shows only inside it.
TEST_F(GlRendererTest, RectMaskClipsChildren) {
    makeCamera(Color::black);
    ui::RectTransform& canvas = makeCanvas();
    ui::RectTransform& mask = ui::createUiObject("Mask", &canvas);
    mask.setSizeDelta({40, 40}); // centred: x 40..80, y 80..120
    mask.sceneObject().addComponent<ui::RectMask>();
    ui::RectTransform& child = ui::createUiObject("Child", &mask);
    child.setSizeDelta({100, 100});
    child.sceneObject().addComponent<ui::Image>().setColor(Color::red);
    draw();
    EXPECT_TRUE(colorNear(pixel(kWidth / 2, kHeight / 2), Color::red));
    EXPECT_TRUE(colorNear(pixel(kWidth / 2 - 25, kHeight / 2), Color::black));
    EXPECT_TRUE(colorNear(pixel(kWidth / 2, kHeight / 2 + 25), Color::black));
}

// Each camera clears and draws only its own viewport, in depth order.
TEST_F(GlRendererTest, CamerasClearTheirViewports) {
    render::Camera& left = makeCamera(Color::red);
    left.setViewport({0, 0, 0.5f, 1});
    render::Camera& right = makeCamera(Color::blue);
    right.setViewport({0.5f, 0, 0.5f, 1});
    right.depth = 1;
    draw();
    EXPECT_TRUE(colorNear(pixel(10, kHeight / 2), Color::red));
    EXPECT_TRUE(colorNear(pixel(kWidth - 10, kHeight / 2), Color::blue));
}

// The glyph bitmap fills the box the metrics gave, the right way up: a capital T's bar runs
// along the top of the box the draw list placed, edge to edge, its stem down the middle, and
// nothing is drawn just outside the box.
TEST_F(GlRendererTest, GlyphBitmapFillsMetricsBox) {
    makeCamera(Color::black);
    ui::RectTransform& canvas = makeCanvas();
    ui::RectTransform& rect = ui::createUiObject("T", &canvas);
    rect.stretchToParent();
    auto& label = rect.sceneObject().addComponent<ui::Text>();
    label.setText("T");
    label.setFontSize(100);
    label.setColor(Color::white);
    label.setAlignment(ui::TextAnchor::MiddleCenter);
    draw();
    auto glyphs = ui::UiSystem::instance().drawList().glyphs();
    ASSERT_EQ(glyphs.size(), 1u);
    int left = static_cast<int>(glyphs[0].corners[0].x);
    int right = static_cast<int>(glyphs[0].corners[2].x);
    int bottom = static_cast<int>(glyphs[0].corners[0].y);
    int top = static_cast<int>(glyphs[0].corners[1].y);
    ASSERT_GT(right - left, 30);
    int mid = (left + right) / 2;
    struct Sample {
        const char* where;
        int x, y;
        bool lit;
    };
    const Sample samples[] = {
        {"bar, left end", left + 2, top - 3, true},
        {"bar, right end", right - 3, top - 3, true},
        {"stem, bottom", mid, bottom + 3, true},
        {"beside the stem", left + 3, bottom + 3, false},
        {"left of the box", left - 3, top - 3, false},
        {"right of the box", right + 3, top - 3, false},
        {"above the box", mid, top + 3, false},
    };
    for (const Sample& s : samples) {
        float v = pixel(s.x, s.y).r;
        if (s.lit) {
            EXPECT_GT(v, 0.6f) << s.where;
        } else {
            EXPECT_LT(v, 0.05f) << s.where;
        }
    }
}

} // namespace
} // namespace engine::testing
