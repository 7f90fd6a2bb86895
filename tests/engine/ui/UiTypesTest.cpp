/*
 * Checks that the UI classes can be looked up by name in the reflection registry and that their
 * fields load from and save to JSON. The fixture registers the types in its constructor, so the
 * registry is filled before a test body looks anything up. One test reads type information alone;
 * the other adds live components under a canvas, overwrites their fields from JSON and reads the
 * results back through the ordinary getters.
 */
#include "engine/ui/UiTypes.h"

#include "UiFixture.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using engine::reflect::TypeRegistry;

namespace {

class UiTypesTest : public engine::testing::UiFixture {
protected:
    UiTypesTest() { engine::ui::registerUiTypes(); }
};

TEST_F(UiTypesTest, ClassesAreFoundByNameWithTheirBasesAndOrder) {
    const auto* image = TypeRegistry::find("engine.ui.Image");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isA(TypeRegistry::get<engine::ui::Graphic>()));
    EXPECT_TRUE(image->isA(TypeRegistry::get<engine::core::Component>()));
    EXPECT_NE(image->findField("fillAmount"), nullptr);
    EXPECT_NE(image->findField("color"), nullptr); // inherited

    const auto* rect = TypeRegistry::find("engine.ui.RectTransform");
    ASSERT_NE(rect, nullptr);
    EXPECT_TRUE(rect->isA(TypeRegistry::get<engine::core::Transform>()));
    EXPECT_EQ(TypeRegistry::find("engine.ui.EventSystem")->executionOrder(), -2000);
    EXPECT_TRUE(TypeRegistry::find("engine.ui.Graphic")->isAbstract());
}

TEST_F(UiTypesTest, FieldsRoundTripThroughJson) {
    auto& canvas = makeCanvas();
    auto& rect = makeRect("Label", canvas.transform(), {10, 10, 100, 30});
    auto& text = rect.sceneObject().addComponent<engine::ui::Text>();
    engine::reflect::overwriteFromJson(text,
                                       nlohmann::json::parse(R"({"text": "Level 3", "fontSize": 32,
            "alignment": "MiddleCenter", "color": "#FF0000", "raycastTarget": false})"));
    EXPECT_EQ(text.text(), "Level 3");
    EXPECT_FLOAT_EQ(text.fontSize(), 32.0f);
    EXPECT_EQ(text.alignment(), engine::ui::TextAnchor::MiddleCenter);
    EXPECT_EQ(text.color(), engine::math::Color::red);
    EXPECT_FALSE(text.raycastTarget());

    engine::reflect::overwriteFromJson(
        rect, nlohmann::json::parse(R"({"anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [-20, -20], "anchoredPosition": [0, 0], "pivot": [0.5, 0.5]})"));
    // The anchors span the parent, so the size is the parent's plus sizeDelta: an 800 by 600
    // canvas less 20 each way gives 780 by 580. The rectangle is measured from its centred pivot,
    // hence x = -780 / 2 = -390 and y = -580 / 2 = -290.
    engine::testing::expectRectNear(rect.rect(), {-390, -290, 780, 580});

    auto& button = rect.sceneObject().addComponent<engine::ui::Button>();
    button.setInteractable(false);
    const nlohmann::json saved = engine::reflect::toJson(button);
    EXPECT_EQ(saved["interactable"], false);
    EXPECT_TRUE(saved.contains("onClick"));
    EXPECT_TRUE(saved.contains("colors"));
}

} // namespace
