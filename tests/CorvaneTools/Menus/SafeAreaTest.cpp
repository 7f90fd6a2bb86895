/*
 * Checks that a safe-area rectangle is fitted to the part of the screen left free by notches and
 * the ad banner. A test builds a canvas on a simulated screen, changes the screen, the banner
 * height or the rectangle, runs frames and reads back the offset and size. Fits happen at the end
 * of a frame, so a change shows after frames(1) and not before. The screen, the banner height and
 * the change delegate are static, so the fixture resets them around each test; a counter on the
 * delegate tells how many fits took place.
 */
#include "CorvaneTools/Menus/Utils/SafeArea.h"

#include "engine/device/Screen.h"
#include "engine/support/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"

namespace {

using CorvaneTools::Menus::Utils::SafeArea;
using engine::device::Screen;
using engine::math::Rect;
using engine::ui::RectTransform;

// A 720 x 1280 screen; an overlay canvas as large as the screen; a stretched safe-area
// rectangle with its pivot in the lower-left corner.
class SafeAreaTest : public engine::testing::EngineFixture {
protected:
    SafeAreaTest() {
        Screen::setSize(720, 1280);
        Screen::setSafeArea({0, 0, 720, 1280});
        SafeArea::adsHeight = 0;
        canvas_ = &engine::ui::createUiObject("Canvas");
        canvas_->sceneObject().addComponent<engine::ui::Canvas>();
        // The delegate is a member because the destructor must pass the same one to remove(). The
        // lambda captures this, so a delegate left registered would call into a destroyed fixture.
        counter_ = [this] {
            ++refits_;
        };
        SafeArea::OnSafeAreaChanged.add(counter_);
    }
    ~SafeAreaTest() override {
        SafeArea::OnSafeAreaChanged.remove(counter_);
        SafeArea::adsHeight = 0;
        Screen::setSafeArea({0, 0, 720, 1280});
    }
    RectTransform& makeSafeArea(bool usingAdsHeight = true) {
        RectTransform& rect = engine::ui::createUiObject("Safe", canvas_);
        rect.stretchToParent();
        rect.setPivot({0, 0});
        // The object is inactive while the component is added, so usingAdsHeight is already set
        // when activation enables it.
        rect.sceneObject().setActive(false);
        rect.sceneObject().addComponent<SafeArea>().usingAdsHeight = usingAdsHeight;
        rect.sceneObject().setActive(true);
        return rect;
    }
    // Gives the lower-left offset and the actual size, which compare directly with a screen
    // rectangle while one canvas unit is one pixel.
    static Rect placed(const RectTransform& rect) {
        return {rect.offsetMin().x, rect.offsetMin().y, rect.rect().width, rect.rect().height};
    }

    RectTransform* canvas_;
    CorvaneTools::Core::Delegate<> counter_;
    int refits_ = 0;
};

TEST_F(SafeAreaTest, WithoutNotchOrBannerItFillsItsParent) {
    RectTransform& rect = makeSafeArea();
    frames(1);
    EXPECT_EQ(placed(rect), (Rect{0, 0, 720, 1280}));
    // The first fit is reported although the stretched rectangle already had this size.
    EXPECT_EQ(refits_, 1);
    frames(3);
    EXPECT_EQ(refits_, 1); // nothing changed, nothing re-fitted
}

TEST_F(SafeAreaTest, BannerHeightRaisesTheBottomAtTheEndOfTheFrame) {
    RectTransform& rect = makeSafeArea();
    frames(1);
    refits_ = 0;
    SafeArea::AdsHeightChanged(150);
    SafeArea::AdsHeightChanged(120);
    SafeArea::AdsHeightChanged(150); // several in one frame: one re-fit
    // A new height asks for a fit but moves nothing until the frame ends.
    EXPECT_EQ(placed(rect), (Rect{0, 0, 720, 1280}));
    frames(1);
    EXPECT_EQ(refits_, 1);
    // The bottom rises by 150 and the height becomes 1280 - 150 = 1130, so the top edge stays
    // where it was.
    EXPECT_EQ(placed(rect), (Rect{0, 150, 720, 1130}));
    SafeArea::AdsHeightChanged(0);
    frames(1);
    EXPECT_EQ(refits_, 2);
    EXPECT_EQ(placed(rect), (Rect{0, 0, 720, 1280}));
}

TEST_F(SafeAreaTest, FollowsTheNotchAndIgnoresTheBannerWhenToldTo) {
    RectTransform& withBanner = makeSafeArea(true);
    RectTransform& withoutBanner = makeSafeArea(false);
    frames(1);
    Screen::setSafeArea({0, 60, 720, 1140}); // a notch on top, a bar at the bottom
    SafeArea::AdsHeightChanged(100);
    frames(1);
    EXPECT_EQ(placed(withoutBanner), (Rect{0, 60, 720, 1140}));
    // The banner height is added to the safe area's own bottom: 60 + 100 = 160, and 1140 - 100 =
    // 1040. Both rectangles still end at 1200.
    EXPECT_EQ(placed(withBanner), (Rect{0, 160, 720, 1040}));
}

TEST_F(SafeAreaTest, ScalesThePixelAreaToItsParentsUnits) {
    auto& scaler = canvas_->sceneObject().addComponent<engine::ui::CanvasScaler>();
    scaler.uiScaleMode = engine::ui::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2; // the canvas is 360 x 640 units
    RectTransform& rect = makeSafeArea();
    frames(2);
    SafeArea::AdsHeightChanged(128);
    frames(1);
    const Rect r = placed(rect);
    // Pixels are divided by the scale factor of 2: the banner takes 128 / 2 = 64 units, leaving
    // (1280 - 128) / 2 = 576 in height and 720 / 2 = 360 in width.
    EXPECT_FLOAT_EQ(r.y, 64);
    EXPECT_FLOAT_EQ(r.height, 576);
    EXPECT_FLOAT_EQ(r.width, 360);
}

// Other code changes the safe area's own rectangle after a fit.
struct ResizeCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    void (*resize)(RectTransform&);
};

class SafeAreaResizeTest : public SafeAreaTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(SafeAreaResizeTest, ReFitsAtTheEndOfTheFrame) {
    RectTransform& rect = makeSafeArea();
    SafeArea::AdsHeightChanged(150);
    frames(1);
    refits_ = 0;
    GetParam().resize(rect);
    frames(1);
    EXPECT_EQ(refits_, 1);
    EXPECT_EQ(placed(rect), (Rect{0, 150, 720, 1130}));
    // A fit may resize the rectangle, which is also what asks for a fit. Further frames would show
    // the count climbing if one fit triggered the next.
    frames(2);
    EXPECT_EQ(refits_, 1) << "the fit itself asks for no further one";
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeAreaResizeTest,
                         ::testing::Values(ResizeCase{"SizeDelta",
                                                      [](RectTransform& r) {
                                                          r.setSizeDelta({-100, -300});
                                                      }},
                                           ResizeCase{"TopEdge",
                                                      [](RectTransform& r) {
                                                          r.setOffsetMax({0, -40});
                                                      }},
                                           ResizeCase{"SizeAlongOneAxis",
                                                      [](RectTransform& r) {
                                                          r.setSizeWithCurrentAnchors(
                                                              engine::ui::Axis::Horizontal, 10);
                                                      }}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SafeAreaTest, AMoveThatKeepsTheSizeIsLeftToWhoeverMadeIt) {
    RectTransform& rect = makeSafeArea();
    frames(1);
    refits_ = 0;
    // A new position leaves the size at 720 x 1280, so no fit is asked for and the offset of -50
    // survives both frames.
    rect.setAnchoredPosition({0, -50}); // a transition sliding the content, say
    frames(2);
    EXPECT_EQ(refits_, 0);
    EXPECT_EQ(placed(rect), (Rect{0, -50, 720, 1280}));
}

TEST_F(SafeAreaTest, DisabledSafeAreasLeaveTheList) {
    RectTransform& rect = makeSafeArea();
    EXPECT_EQ(SafeArea::safeAreas.size(), 1u);
    // Deactivation takes the component off the static list at once, without waiting for a frame.
    // No frame has run since activation, so the first fit is still due here and must not happen
    // either.
    rect.sceneObject().setActive(false);
    EXPECT_TRUE(SafeArea::safeAreas.empty());
    SafeArea::AdsHeightChanged(150);
    frames(1);
    EXPECT_EQ(refits_, 0);
}

} // namespace
