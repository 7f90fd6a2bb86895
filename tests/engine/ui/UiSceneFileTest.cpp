// Scene and template files that build user interfaces: "rectTransform" gives an object a
// RectTransform and sets its rectangle.
#include "engine/assets/AssetFixture.h"
#include "engine/assets/Cloner.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/datafile/DataFileError.h"
#include "engine/device/Screen.h"
#include "engine/log/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

namespace {

using engine::core::SceneObject;
using engine::math::Vector2;
using engine::ui::RectTransform;

// A canvas holding a bar along its bottom edge, the bar holding a centred icon.
constexpr const char* kHud = R"({"objects": [
  {"id": "canvas", "name": "Hud",
   "rectTransform": {},
   "components": [{"type": "engine.ui.Canvas"}],
   "children": [
     {"name": "Bar",
      "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                        "sizeDelta": [-40, 120], "anchoredPosition": [0, 30]},
      "components": [{"type": "engine.ui.Image", "fields": {"color": "#FF0000"}}],
      "children": [
        {"name": "Icon",
         "rectTransform": {"sizeDelta": [64, 64]},
         "components": [{"type": "engine.ui.Image"}]}]}]}]})";

// Prepares an 800 x 600 screen, the UI component types and the list of buildable scenes. A test
// then writes its own scene or template file, calls assets(), and loads by name.
class UiSceneFileTest : public assettest::AssetFixture {
protected:
    UiSceneFileTest() {
        engine::device::Screen::setSize(800, 600);
        // The files name components by strings such as engine.ui.Canvas, so the types are
        // registered before a test loads one.
        engine::ui::registerUiTypes();
        // Both scenes are listed for every test, although a test writes just the one it loads.
        write("BuildScenes.json",
              R"({"scenes": ["scenes/Hud.scene.json", "scenes/Broken.scene.json"]})");
    }
    // The screen size is global state, so it is put back for the tests that follow.
    ~UiSceneFileTest() override { engine::device::Screen::reset(); }

    // Throws where a test body would use ASSERT, because ASSERT macros can't be used in a function
    // that returns a value. GoogleTest reports the exception as a failure of the running test.
    static RectTransform& rectOf(SceneObject& object) {
        RectTransform* rect = RectTransform::of(object.transform());
        if (rect == nullptr) {
            throw std::logic_error(object.name() + " has no RectTransform");
        }
        return *rect;
    }
};

TEST_F(UiSceneFileTest, CanvasAndImagesGetRectTransformsWithTheFileValues) {
    write("scenes/Hud.scene.json", kHud);
    assets();
    world().scenes().loadScene("Hud");
    frames(2);
    auto* canvas = world().findFirst<engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    RectTransform& hud = rectOf(canvas->sceneObject());
    // Children are reached by index, in the order of the file's "children" arrays.
    RectTransform& bar = rectOf(hud.child(0).sceneObject());
    RectTransform& icon = rectOf(bar.child(0).sceneObject());

    EXPECT_EQ(bar.anchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(bar.anchorMax(), (Vector2{1, 0}));
    EXPECT_EQ(bar.pivot(), (Vector2{0.5f, 0}));
    EXPECT_EQ(bar.sizeDelta(), (Vector2{-40, 120}));
    EXPECT_EQ(bar.anchoredPosition(), (Vector2{0, 30}));
    // The icon's file entry sets nothing but sizeDelta, so its anchors show the defaults: a point
    // at the parent's centre.
    EXPECT_EQ(icon.anchorMin(), (Vector2{0.5f, 0.5f})) << "unset values keep their defaults";
    ASSERT_NE(bar.sceneObject().getComponent<engine::ui::Image>(), nullptr);
    EXPECT_EQ(bar.sceneObject().getComponent<engine::ui::Image>()->color(),
              engine::math::Color::red);

    // The rectangles follow the screen-sized canvas.
    EXPECT_FLOAT_EQ(hud.rect().width, 800);
    // The bar's anchors span the full width, so sizeDelta.x is added to the parent's width: 800 -
    // 40 = 760. Its two y anchors are equal, which makes sizeDelta.y the height itself. The same
    // holds for the icon on both axes.
    EXPECT_FLOAT_EQ(bar.rect().width, 760);
    EXPECT_FLOAT_EQ(bar.rect().height, 120);
    EXPECT_FLOAT_EQ(icon.rect().width, 64);
}

// The values are read from the copy, not from the loaded template. Anchors of (1, 1) differ from
// the centred default, so a copy that lost them would be noticed.
TEST_F(UiSceneFileTest, TemplateCopiesKeepTheirRectangles) {
    write("Templates/Badge.template.json", R"({"objects": [{"name": "Badge",
        "rectTransform": {"anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [50, 20]}}]})");
    SceneObject* badge = assets().loadTemplate("Templates/Badge");
    ASSERT_NE(badge, nullptr);
    SceneObject& copy = engine::assets::Cloner::instantiate(*badge);
    RectTransform& rect = rectOf(copy);
    EXPECT_EQ(rect.anchorMin(), (Vector2{1, 1}));
    EXPECT_EQ(rect.sizeDelta(), (Vector2{50, 20}));
}

// One malformed object: its JSON text, the path the error has to name and a word its reason has to
// contain.
struct BadRect {
    const char* name;
    const char* object;
    const char* path;
    const char* reason;
};

// The base fixture takes no parameter, so the parameter interface is mixed in beside it.
class BadRectFileTest : public UiSceneFileTest, public ::testing::WithParamInterface<BadRect> {};

TEST_P(BadRectFileTest, IsRefusedWithThePathOfTheValue) {
    const BadRect& bad = GetParam();
    // The case's text becomes the sole entry of "objects", which is why the expected paths begin
    // with $.objects[0].
    write("scenes/Broken.scene.json", std::string(R"({"objects": [)") + bad.object + "]}");
    assets();
    // The capture has to exist before the load starts, or the error would be logged unseen.
    engine::log::ScopedLogCapture capture;
    auto load = world().scenes().loadSceneAsync("Broken");
    frames(2);
    EXPECT_TRUE(load->failed());
    // Exactly one error is wanted, and it must be there before the last entry is read.
    ASSERT_EQ(capture.count(engine::log::Severity::Error), 1u);
    const std::string& message = capture.entries().back().message;
    EXPECT_NE(message.find(bad.path), std::string::npos) << message;
    EXPECT_NE(message.find(bad.reason), std::string::npos) << message;
}

// The second case nests the faulty object in a child to check that the path follows the nesting;
// its pivot has one number instead of two. The names become test names, so they have to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRectFileTest,
    ::testing::Values(BadRect{"NotAnObject", R"({"rectTransform": [0, 0]})",
                              "$.objects[0].rectTransform", "expected"},
                      BadRect{"ShortVector",
                              R"({"children": [{"rectTransform": {"pivot": [0.5]}}]})",
                              "$.objects[0].children[0].rectTransform.pivot", "expected"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
