/*
 * Checks the list of layers, items, vertices and glyphs that the UI produces for drawing. Each
 * test builds a small canvas through the fixture, takes the list and finds a graphic's items by
 * its object id. An item then leads to a range of indices into shared vertices, or to a run of
 * glyphs, plus a resource that is looked up by name. Positions are expected in screen pixels,
 * after canvas scaling. Tests that change something ask for the list again before reading it.
 */
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using engine::core::SceneObject;
using engine::math::Color;
using engine::math::Rect;
using engine::ui::CanvasGroup;
using engine::ui::Image;
using engine::ui::UiDrawItem;
using engine::ui::UiDrawKind;
using engine::ui::UiDrawList;
using engine::ui::UiSystem;

namespace {

class DrawListTest : public engine::testing::UiFixture {
protected:
    // The single item drawn for a graphic.
    const UiDrawItem& itemOf(const UiDrawList& list, const engine::core::Component& graphic) {
        // Items are looked up by the graphic's own id, so this suits graphics that draw exactly
        // once; tests that expect none or several query itemsFrom directly.
        const auto items = list.itemsFrom(graphic.id());
        EXPECT_EQ(items.size(), 1u);
        return *items.front();
    }
    // Bounds of a triangles item's vertices.
    static Rect bounds(const UiDrawList& list, const UiDrawItem& item) {
        float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
        // The range counts indices, not vertices: the vertices sit in one array for the whole
        // list, and an item's corners are reached through its indices.
        for (std::uint32_t i = item.first; i < item.first + item.count; ++i) {
            const auto& v = list.vertices()[list.indices()[i]];
            xMin = std::min(xMin, v.position.x);
            yMin = std::min(yMin, v.position.y);
            xMax = std::max(xMax, v.position.x);
            yMax = std::max(yMax, v.position.y);
        }
        return Rect::minMaxRect(xMin, yMin, xMax, yMax);
    }
    static Color firstColor(const UiDrawList& list, const UiDrawItem& item) {
        return list.vertices()[list.indices()[item.first]].color;
    }
};

TEST_F(DrawListTest, ImagesBecomeQuadsInScreenPixels) {
    auto& canvas = makeCanvas();
    auto& scaler = canvas.sceneObject().addComponent<engine::ui::CanvasScaler>();
    scaler.scaleFactor = 2.0f;
    auto& sprite = world().createDataAsset<engine::ui::Sprite>();
    sprite.texture = "ui/atlas.png";
    sprite.textureSize = {256, 128};
    sprite.rect = {64, 32, 64, 32};
    auto& image = makeImage("Image", canvas.transform(), {10, 20, 100, 50});
    image.setSprite(&sprite);
    image.setColor({1, 0.5f, 0.25f, 1});
    frames(1);

    const UiDrawList& list = UiSystem::instance().drawList(); // built at the end of the frame
    ASSERT_EQ(list.layers().size(), 1u);
    const UiDrawItem& item = itemOf(list, image);
    EXPECT_EQ(item.kind, UiDrawKind::Triangles);
    EXPECT_EQ(item.count, 6u);
    EXPECT_EQ(list.name(item.resource), "ui/atlas.png");
    // The rectangle {10, 20, 100, 50} doubles in position and size under the scale factor of 2.
    engine::testing::expectRectNear(bounds(list, item), {20, 40, 200, 100});
    // Bottom-left corner carries the region's bottom-left texture coordinate.
    const auto& v0 = list.vertices()[list.indices()[item.first]];
    // The region starts at pixel (64, 32) of a 256 by 128 texture: 64 / 256 and 32 / 128 both give
    // 0.25.
    EXPECT_NEAR(v0.uv.x, 0.25f, 1e-6f);
    EXPECT_NEAR(v0.uv.y, 0.25f, 1e-6f);
    EXPECT_EQ(v0.color, (Color{1, 0.5f, 0.25f, 1}));
}

TEST_F(DrawListTest, CanvasGroupAlphaMultipliesDownTheHierarchy) {
    struct Case {
        const char* name;
        float outer;
        float inner;
        bool innerIgnoresParents;
        // The image's own alpha of 0.8 times the alphas of the groups that apply: 0.8 x 0.5 x 0.5
        // = 0.2 with both, 0.8 x 0.5 = 0.4 when the inner one ignores its parents.
        float expected;
    };
    const Case cases[] = {
        {"no fading", 1.0f, 1.0f, false, 0.8f},
        {"both halve", 0.5f, 0.5f, false, 0.2f},
        {"inner ignores the outer", 0.5f, 0.5f, true, 0.4f},
        {"outer hidden", 0.0f, 1.0f, false, 0.0f},
    };
    auto& canvas = makeCanvas();
    auto& panel = makeRect("Panel", canvas.transform(), {0, 0, 200, 200});
    auto& outer = panel.sceneObject().addComponent<CanvasGroup>();
    auto& box = makeRect("Box", panel, {0, 0, 100, 100});
    auto& inner = box.sceneObject().addComponent<CanvasGroup>();
    auto& image = box.sceneObject().addComponent<Image>();
    image.setColor({1, 1, 1, 0.8f});
    auto& panelImage = panel.sceneObject().addComponent<Image>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outer.setAlpha(c.outer);
        inner.setAlpha(c.inner);
        inner.setIgnoreParentGroups(c.innerIgnoresParents);
        const UiDrawList& list = drawList();
        const auto items = list.itemsFrom(image.id());
        if (c.expected == 0.0f) {
            EXPECT_TRUE(items.empty()); // fully transparent: not drawn at all
            continue;
        }
        ASSERT_EQ(items.size(), 1u);
        EXPECT_NEAR(firstColor(list, *items[0]).a, c.expected, 1e-5f);
        // The panel's image sits on the outer group's own object, so it fades with the outer alpha
        // alone; the inner group must not affect anything above it.
        EXPECT_NEAR(firstColor(list, itemOf(list, panelImage)).a, c.outer, 1e-5f);
    }
}

TEST_F(DrawListTest, LayersAreOrderedAndItemsFollowTheHierarchy) {
    auto& front = makeCanvas("Front", 10);
    auto& back = makeCanvas("Back", -1);
    auto& worldCanvas = makeCanvas("World", 100);
    worldCanvas.setRenderMode(engine::ui::RenderMode::WorldSpace);
    auto& a = makeImage("A", back.transform(), {0, 0, 10, 10});
    auto& b = makeImage("B", back.transform(), {0, 0, 10, 10});
    // AChild is created after B but must be drawn before it, because the hierarchy decides and not
    // the order of creation.
    auto& aChild = makeImage("AChild", a.transform(), {0, 0, 5, 5});
    auto& f = makeImage("F", front.transform(), {0, 0, 10, 10});
    auto& w = makeImage("W", worldCanvas.transform(), {0, 0, 10, 10});
    // A nested canvas overriding the sorting is a layer of its own.
    auto& popup = makeImage("Popup", back.transform(), {0, 0, 10, 10});
    auto& popupCanvas = popup.sceneObject().addComponent<engine::ui::Canvas>();
    popupCanvas.setOverrideSorting(true);
    popupCanvas.setSortingOrder(20);

    const UiDrawList& list = drawList();
    ASSERT_EQ(list.layers().size(), 4u);
    // The world-space canvas comes first in spite of its sorting order of 100, the highest here;
    // the others follow by their orders -1, 10 and 20.
    EXPECT_EQ(list.layers()[0].canvas, worldCanvas.id());
    EXPECT_EQ(list.layers()[0].mode, engine::ui::RenderMode::WorldSpace);
    EXPECT_EQ(list.layers()[1].canvas, back.id());
    EXPECT_EQ(list.layers()[2].canvas, front.id());
    EXPECT_EQ(list.layers()[3].canvas, popupCanvas.id());
    std::vector<engine::object::ObjectId> order;
    for (const auto& item : list.items(list.layers()[1])) {
        order.push_back(item.source);
    }
    // A parent is drawn before its children, and a child before its parent's next sibling. Popup
    // is absent although it is a child of Back, since its items went to a layer of their own.
    EXPECT_EQ(order, (std::vector<engine::object::ObjectId>{a.id(), aChild.id(), b.id()}));
    EXPECT_EQ(list.items(list.layers()[2]).front().source, f.id());
    EXPECT_EQ(list.items(list.layers()[0]).front().source, w.id());
}

TEST_F(DrawListTest, ANestedLayerStillFadesWithTheGroupsAboveIt) {
    auto& canvas = makeCanvas();
    auto& panel = makeRect("Panel", canvas.transform(), {0, 0, 200, 200});
    panel.sceneObject().addComponent<CanvasGroup>().setAlpha(0.5f);
    auto& popup = makeImage("Popup", panel, {0, 0, 50, 50});
    auto& popupCanvas = popup.sceneObject().addComponent<engine::ui::Canvas>();
    popupCanvas.setOverrideSorting(true);
    popupCanvas.setSortingOrder(5);
    const UiDrawList& list = drawList();
    // One layer is the root canvas, the other the popup's. Splitting off changes the drawing order
    // only: the panel's 0.5 still multiplies the popup's alpha of 1.
    ASSERT_EQ(list.layers().size(), 2u);
    EXPECT_NEAR(firstColor(list, itemOf(list, popup)).a, 0.5f, 1e-5f);
}

TEST_F(DrawListTest, HiddenDisabledAndDestroyedGraphicsAreNotDrawn) {
    auto& canvas = makeCanvas();
    auto& shown = makeImage("Shown", canvas.transform(), {0, 0, 10, 10});
    auto& inactive = makeImage("Inactive", canvas.transform(), {0, 0, 10, 10});
    inactive.sceneObject().setActive(false);
    auto& disabled = makeImage("Disabled", canvas.transform(), {0, 0, 10, 10});
    disabled.setEnabled(false);
    auto& clear = makeImage("Clear", canvas.transform(), {0, 0, 10, 10});
    clear.setColor(Color::clear);
    auto& doomed = makeImage("Doomed", canvas.transform(), {0, 0, 10, 10});
    world().destroy(doomed.sceneObject());
    auto& orphan = engine::ui::createUiObject("NoCanvas");
    orphan.sceneObject().addComponent<Image>();

    const UiDrawList& list = drawList();
    // Counting the whole list, not one graphic's items, shows that none of the five others got in.
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].source, shown.id());
}

TEST_F(DrawListTest, RectMasksClipWhatIsBelowThem) {
    auto& canvas = makeCanvas();
    auto& viewport = makeRect("Viewport", canvas.transform(), {50, 50, 100, 100});
    viewport.sceneObject().addComponent<engine::ui::RectMask>();
    auto& inner = makeRect("Inner", viewport, {20, 20, 200, 30});
    inner.sceneObject().addComponent<engine::ui::RectMask>();
    // The image shares its object with the inner mask, so a mask is expected to clip the graphic
    // beside it and not just those of child objects.
    auto& content = inner.sceneObject().addComponent<Image>();
    auto& outside = makeImage("Outside", canvas.transform(), {0, 0, 10, 10});

    const UiDrawList& list = drawList();
    const UiDrawItem& clipped = itemOf(list, content);
    ASSERT_TRUE(clipped.clipped);
    // On screen the viewport spans (50, 50) to (150, 150) and the inner mask (70, 70) to (270,
    // 100), since its position is relative to the viewport. The overlap runs from (70, 70) to
    // (150, 100), which is 80 by 30.
    engine::testing::expectRectNear(clipped.clip, {70, 70, 80, 30}); // both masks intersected
    EXPECT_FALSE(itemOf(list, outside).clipped);
}

TEST_F(DrawListTest, RadialFillIsAFanOfTriangles) {
    auto& canvas = makeCanvas();
    auto& image = makeImage("Ring", canvas.transform(), {0, 0, 100, 100});
    image.setType(engine::ui::ImageType::Filled);
    image.setFillMethod(engine::ui::FillMethod::Radial360);
    image.setFillAmount(0.25f);
    EXPECT_EQ(itemOf(drawList(), image).count, 6u); // centre, start, corner, end: 2 triangles
    image.setFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
    // A quarter passes one corner and the full turn four: centre, start, four corners and end are
    // the 7 points, which fan into 5 triangles of 3 indices.
    EXPECT_EQ(itemOf(drawList(), image).count, 15u); // 7 points
    image.setFillAmount(-1.0f);
    EXPECT_TRUE(drawList().itemsFrom(image.id()).empty());
}

TEST_F(DrawListTest, TextBecomesGlyphQuadsAtScreenSize) {
    auto& canvas = makeCanvas();
    auto& scaler = canvas.sceneObject().addComponent<engine::ui::CanvasScaler>();
    scaler.scaleFactor = 2.0f;
    auto& font = world().createDataAsset<engine::ui::Font>();
    font.setName("Fonts/Title");
    auto& rect = makeRect("Label", canvas.transform(), {10, 10, 200, 50});
    auto& text = rect.sceneObject().addComponent<engine::ui::Text>();
    text.setFont(&font);
    text.setFontSize(20);
    text.setColor({1, 1, 1, 0.5f});
    text.setText("A <color=#FF000080><b>b</b></color>");

    const UiDrawList& list = drawList();
    const UiDrawItem& item = itemOf(list, text);
    EXPECT_EQ(item.kind, UiDrawKind::Glyphs);
    EXPECT_EQ(list.name(item.resource), "Fonts/Title");
    const auto glyphs = list.glyphs(item);
    ASSERT_EQ(glyphs.size(), 2u); // the space is not drawn
    EXPECT_EQ(glyphs[0].codepoint, U'A');
    EXPECT_FLOAT_EQ(glyphs[0].pixelSize, 40.0f);
    EXPECT_FALSE(glyphs[0].bold);
    EXPECT_EQ(glyphs[0].color, (Color{1, 1, 1, 0.5f}));
    // Box (1, 0)..(11, 14) at size 20 from the pen, baseline 18 below the top; canvas x2.
    // The rectangle's top-left is at (20, 120) on screen.
    EXPECT_NEAR(glyphs[0].corners[0].x, 22.0f, 1e-3f);
    // The 18 units from the top down to the baseline are 36 pixels, so the glyph's bottom edge is
    // at 84; corner 0 is the bottom left.
    EXPECT_NEAR(glyphs[0].corners[0].y, 120.0f - 36.0f, 1e-3f);
    // Corner 2 is the opposite one, top right: 20 + 2 x 11 = 42 across and 84 + 2 x 14 = 112 up.
    EXPECT_NEAR(glyphs[0].corners[2].x, 42.0f, 1e-3f);
    EXPECT_NEAR(glyphs[0].corners[2].y, 120.0f - 36.0f + 28.0f, 1e-3f);
    EXPECT_EQ(glyphs[1].codepoint, U'b');
    EXPECT_TRUE(glyphs[1].bold);
    EXPECT_NEAR(glyphs[1].color.r, 1.0f, 1e-3f);
    EXPECT_NEAR(glyphs[1].color.g, 0.0f, 1e-3f);
    EXPECT_NEAR(glyphs[1].color.a, 0.5f * 128.0f / 255.0f, 1e-3f); // tag alpha x label alpha
}

TEST_F(DrawListTest, InlineSpritesAreQuadsBetweenTheGlyphs) {
    auto& canvas = makeCanvas();
    auto& icon = world().createDataAsset<engine::ui::Sprite>();
    icon.setName("warning");
    icon.texture = "icons/warning.png";
    auto& set = world().createDataAsset<engine::ui::SpriteSet>();
    set.sprites.push_back(&icon);
    auto& rect = makeRect("Line", canvas.transform(), {0, 0, 400, 40});
    auto& text = rect.sceneObject().addComponent<engine::ui::Text>();
    text.setSpriteSet(&set);
    text.setFontSize(10);
    text.setText("<sprite name=warning> hi <sprite name=missing>");

    const UiDrawList& list = drawList();
    const auto items = list.itemsFrom(text.id());
    // The unknown sprite leaves no quad and no glyph: the two items are the first sprite and the
    // run with h and i.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->kind, UiDrawKind::Triangles);
    EXPECT_EQ(list.name(items[0]->resource), "icons/warning.png");
    // The rectangle's top is at 40 and the baseline 9 below it at 31; the sprite is 10 by 10 and
    // reaches 2 under the baseline, so its lower edge is at 29.
    engine::testing::expectRectNear(bounds(list, *items[0]), {0, 40 - 9 - 2, 10, 10});
    EXPECT_EQ(items[1]->kind, UiDrawKind::Glyphs);
    EXPECT_EQ(items[1]->count, 2u);
    // The pen stands at 16 after the sprite and the space, and the glyph's box starts 0.5 to its
    // right: 1 unit at size 20, halved at size 10.
    EXPECT_NEAR(list.glyphs(*items[1])[0].corners[0].x, 16.0f + 0.5f, 1e-3f); // after "x "
}

} // namespace
