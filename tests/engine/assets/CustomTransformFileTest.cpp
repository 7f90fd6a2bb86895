/*
 * Checks that a JSON template can choose the transform class of its objects and that a copy keeps
 * both the class and the fields. The test writes the file, loads it through Resources, copies the
 * result with Cloner and reads the child's rectangle on the copy, so a value lost in loading or in
 * copying fails it.
 */
#include "AssetFixture.h"
#include "engine/assets/Cloner.h"
#include "engine/assets/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

namespace {

using engine::math::Vector2;
using engine::ui::RectTransform;

class CustomTransformFileTest : public assettest::AssetFixture {
protected:
    // Runs before the test body, so the UI types named in the file are registered before assets()
    // and the load.
    CustomTransformFileTest() { engine::ui::registerUiTypes(); }
};

// A template whose objects are user-interface rectangles: the transform class and its fields
// come from the file, and copies keep them.
TEST_F(CustomTransformFileTest, TemplateObjectsGetTheNamedTransformWithItsFields) {
    write("Resources/Strip.template.json", R"({"objects": [
      {"name": "Strip", "transform": {"type": "engine.ui.RectTransform"},
       "children": [{"name": "Bar", "transform": {"type": "engine.ui.RectTransform", "fields": {
          "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
          "sizeDelta": [0, 120], "anchoredPosition": [0, 4]}}}]}]})");
    assets();
    auto* original = engine::assets::Resources::load<engine::core::SceneObject>("Strip");
    ASSERT_NE(original, nullptr);
    auto& copy = engine::assets::Cloner::instantiate(*original);
    ASSERT_NE(RectTransform::of(copy.transform()), nullptr);
    auto* bar = RectTransform::of(*copy.transform().find("Bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->anchorMax(), (Vector2{1, 0}));
    EXPECT_EQ(bar->pivot(), (Vector2{0.5f, 0}));
    EXPECT_EQ(bar->sizeDelta(), (Vector2{0, 120}));
    EXPECT_EQ(bar->anchoredPosition(), (Vector2{0, 4}));
}

} // namespace
