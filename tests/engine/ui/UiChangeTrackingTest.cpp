// The UI keeps its hit targets and graphic meshes between frames: these check that every kind
// of change reaches them, and that nothing is built when nothing draws.
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMeshBuilder.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using engine::math::Color;
using engine::math::Vector2;
using engine::ui::CanvasGroup;
using engine::ui::Graphic;
using engine::ui::Image;
using engine::ui::UiDrawKind;
using engine::ui::UiSystem;

namespace {

// An image that counts how often its mesh is built.
class CountingImage : public Image {
public:
    void populate(engine::ui::UiMeshBuilder& builder) const override {
        ++builds;
        Image::populate(builder);
    }
    // Mutable because populate is const and still has to count.
    mutable int builds = 0;
};

class UiChangeTrackingTest : public engine::testing::UiFixture {
protected:
    // Hit testing straight after a change, with no frame in between.
    Graphic* hitAt(Vector2 point) { return UiSystem::instance().raycast(point); }
};

TEST_F(UiChangeTrackingTest, HitTargetsFollowEveryKindOfChange) {
    auto& back = makeCanvas("Back", 0);
    auto& front = makeCanvas("Front", 1);
    auto& under = makeImage("Under", back.transform(), {0, 0, 100, 100});
    // Over covers Under as the later sibling in the same canvas. Other lies in the front canvas
    // but starts at x 200, away from the tested point.
    auto& over = makeImage("Over", back.transform(), {0, 0, 100, 100});
    auto& other = makeImage("Other", front.transform(), {200, 0, 100, 100});
    frames(1);
    ASSERT_EQ(hitAt({50, 50}), &over);

    struct Case {
        const char* change;
        std::function<void()> apply;
        // Null stands for the image held in added, which does not exist yet when the table is
        // built.
        Graphic* expected;
        // Has to leave Over on top again, since the next case starts from there.
        std::function<void()> undo;
    };
    Image* added = nullptr;
    const Case cases[] = {
        {"disabled", [&] { over.setEnabled(false); }, &under,
         [&] {
             over.setEnabled(true);
         }},
        {"object deactivated", [&] { over.sceneObject().setActive(false); }, &under,
         [&] {
             over.sceneObject().setActive(true);
         }},
        {"raycast target off", [&] { over.setRaycastTarget(false); }, &under,
         [&] {
             over.setRaycastTarget(true);
         }},
        {"sibling order", [&] { over.transform().setAsFirstSibling(); }, &under,
         [&] {
             over.transform().setAsLastSibling();
         }},
        {"group stops blocking",
         [&] { over.sceneObject().addComponent<CanvasGroup>().setBlocksRaycasts(false); }, &under,
         [&] {
             // The group stays on the object from here on; only its blocking flag is put back.
             over.sceneObject().getComponent<CanvasGroup>()->setBlocksRaycasts(true);
         }},
        {"re-parented into the front canvas",
         [&] {
             // Moving to the Back canvas makes it the last sibling, above Over, and the new
             // anchored position brings it over the tested point.
             other.transform().setParent(&back.transform());
             other.rectTransform()->setAnchoredPosition({0, 0});
         },
         &other,
         [&] {
             other.transform().setParent(&front.transform());
             other.rectTransform()->setAnchoredPosition({200, 0});
         }},
        {"canvas order",
         [&] {
             // Over joins the front canvas, whose order then falls from 1 to -1, below Back at 0,
             // so Under in Back is hit first.
             over.rectTransform()->setParent(&front.transform());
             front.setSortingOrder(-1);
         },
         &under,
         [&] {
             front.setSortingOrder(1);
             // Coming back places Over after Under, which restores the original stacking.
             over.rectTransform()->setParent(&back.transform());
         }},
        {"graphic added on top",
         [&] {
             added = &makeImage("Added", back.transform(), {0, 0, 100, 100});
         },
         nullptr, // checked below: the new image
         [&] {
             added->setEnabled(false);
         }},
        {"destroy requested", [&] { world().destroy(over.sceneObject()); }, &under,
         [] {
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        // Checked before a frame and again after it: the kept targets have to be right at once,
        // and the frame's own update must not bring back an old answer.
        EXPECT_EQ(hitAt({50, 50}), c.expected ? c.expected : added);
        frames(1);
        EXPECT_EQ(hitAt({50, 50}), c.expected ? c.expected : added);
        c.undo();
        // A requested destruction cannot be undone, so this case has to come last and skips the
        // check that Over is back.
        if (std::string(c.change) != "destroy requested") {
            EXPECT_EQ(hitAt({50, 50}), &over);
        }
    }
    frames(1);
    EXPECT_EQ(hitAt({50, 50}), &under); // the destroyed one is gone
}

TEST_F(UiChangeTrackingTest, NothingIsBuiltWhenNothingAsksForTheDrawList) {
    auto& canvas = makeCanvas();
    auto& image = makeRect("Image", canvas.transform(), {0, 0, 50, 50})
                      .sceneObject()
                      .addComponent<CountingImage>();
    // The alpha goes 0.5, 0.6, 0.7, one change per frame, so each frame would have a reason to
    // build the mesh if frames did so.
    for (int i = 0; i < 3; ++i) {
        image.setColor({1, 1, 1, 0.5f + 0.1f * static_cast<float>(i)});
        frames(1);
    }
    EXPECT_EQ(image.builds, 0);
    // Asked for after the frame: built then, as of the end of the frame.
    const auto& list = UiSystem::instance().drawList();
    // Three changes cost one build, and the vertex below carries the last alpha, 0.7.
    EXPECT_EQ(image.builds, 1);
    ASSERT_EQ(list.itemsFrom(image.id()).size(), 1u);
    EXPECT_NEAR(list.vertices()[0].color.a, 0.7f, 1e-6f);
}

TEST_F(UiChangeTrackingTest, AGraphicIsBuiltAgainOnlyWhenWhatItDrawsChanged) {
    auto& canvas = makeCanvas();
    auto& panel = makeRect("Panel", canvas.transform(), {0, 0, 300, 300});
    auto& group = panel.sceneObject().addComponent<CanvasGroup>();
    auto& viewport = makeRect("Viewport", panel, {0, 0, 300, 300});
    viewport.sceneObject().addComponent<engine::ui::RectMask>();
    auto& rect = makeRect("Image", viewport, {10, 10, 50, 50});
    auto& image = rect.sceneObject().addComponent<CountingImage>();
    // This image lies outside the panel, group and mask that the cases change. Its count of 1 at
    // the end shows that a neighbour's rebuild does not drag it along.
    auto& bystander = makeRect("Bystander", canvas.transform(), {400, 0, 50, 50})
                          .sceneObject()
                          .addComponent<CountingImage>();
    // The first list builds each image once and gives the cases their baseline.
    drawList();
    ASSERT_EQ(image.builds, 1);

    struct Case {
        const char* change;
        std::function<void()> apply;
        bool rebuilt;
    };
    // The cases are not undone and lean on each other: the repeated red is no change because red
    // is already set, the fill amount follows the switch to the Filled type, and disabling the
    // group matters because the case before lowered its alpha to 0.5.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a frame", [&] { frames(1); }, false},
        {"colour", [&] { image.setColor(Color::red); }, true},
        {"same colour again", [&] { image.setColor(Color::red); }, false},
        {"sprite type", [&] { image.setType(engine::ui::ImageType::Filled); }, true},
        {"fill amount", [&] { image.setFillAmount(0.5f); }, true},
        {"renderer tint",
         [&] {
             image.setRendererColor({0.5f, 0.5f, 0.5f, 1});
         },
         true},
        {"own size",
         [&] {
             rect.setSizeDelta({60, 50});
         },
         true},
        {"own pivot",
         [&] {
             rect.setPivot({0.5f, 0.5f});
         },
         true},
        {"parent moved",
         [&] {
             panel.setAnchoredPosition({5, 5});
         },
         true},
        {"moved through the plain transform",
         [&] {
             rect.setPosition(rect.position() + engine::math::Vector3{1, 0, 0});
         },
         true},
        {"group alpha", [&] { group.setAlpha(0.5f); }, true},
        {"group disabled", [&] { group.setEnabled(false); }, true},
        {"mask resized",
         [&] {
             viewport.setSizeDelta({200, 200});
         },
         true},
        {"object re-activated",
         [&] {
             // Both switches happen before the next list is asked for, so the image ends up as it
             // was last drawn and its mesh is kept.
             rect.sceneObject().setActive(false);
             rect.sceneObject().setActive(true);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const int before = image.builds;
        c.apply();
        drawList();
        EXPECT_EQ(image.builds, before + (c.rebuilt ? 1 : 0));
    }
    EXPECT_EQ(bystander.builds, 1);
}

TEST_F(UiChangeTrackingTest, ChangedMeshesLandWhereTheirGraphicIsDrawn) {
    auto& canvas = makeCanvas();
    auto makeLabel = [&](const char* name, float y, const char* text) -> engine::ui::Text& {
        auto& label = makeRect(name, canvas.transform(), {0, y, 400, 40})
                          .sceneObject()
                          .addComponent<engine::ui::Text>();
        label.setText(text);
        return label;
    };
    auto& first = makeLabel("First", 0, "ab");
    auto& second = makeLabel("Second", 50, "cd");
    auto& third = makeLabel("Third", 100, "ef");
    auto drawn = [&](const engine::ui::Text& label) {
        // Asks for the list afresh on each call, so it reads the state after the latest change. A
        // label that draws no glyphs gives an empty string.
        const auto& list = drawList();
        std::u32string text;
        for (const auto* item : list.itemsFrom(label.id())) {
            EXPECT_EQ(item->kind, UiDrawKind::Glyphs);
            for (const auto& glyph : list.glyphs(*item)) {
                text += glyph.codepoint;
            }
        }
        return text;
    };
    // Same sizes: written in place; other sizes: the list is put together again.
    for (const char* text : {"xy", "longer", "", "ab"}) {
        SCOPED_TRACE(text);
        // Second sits between its neighbours, so a change of length shifts where Third's glyphs
        // belong. Its own count goes from 2 to 2, 6, 0 and back to 2.
        second.setText(text);
        // Widening char by char gives the right code points only for ASCII texts like these.
        std::u32string expected(text, text + std::char_traits<char>::length(text));
        EXPECT_EQ(drawn(second), expected);
        EXPECT_EQ(drawn(first), U"ab");
        EXPECT_EQ(drawn(third), U"ef");
        std::size_t total = 0;
        for (const auto& item : drawList().items()) {
            total += item.kind == UiDrawKind::Glyphs ? item.count : 0;
        }
        // No glyphs may be left over from an earlier text: with "longer" the total is 2 + 6 + 2 =
        // 10, with the empty text it is 4.
        EXPECT_EQ(total, drawList().glyphs().size());
    }
}

} // namespace
