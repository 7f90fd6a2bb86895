/*
 * Runs the debug advertisement adapter, which shows a panel inside the game in place of a real ad.
 * A test asks the adapter for an ad, finds the panel in the world, advances frames and presses its
 * buttons to see when and with what result the callback runs. The fixture sets the public SDK up
 * first, because the banner calls act on the public manager's background. Further tests check the
 * log messages, the panel's layout and a banner requested through the public manager.
 */
#include "KitFixture.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/log/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementManager.h"
#include "publisher-kit/Internal/Advertisement/DebugAdvertisementManager.h"
#include "publisher-kit/Internal/Advertisement/DebugInterstitial.h"
#include "publisher-kit/Internal/Advertisement/HideButton.h"
#include "publisher-kit/PomelSDK/Advertisement/AdvertisementManager.h"
#include "publisher-kit/PomelSDK/CorvaneSDK.h"
#include "publisher-kit/PomelSDK/SDKSetup.h"

#include <optional>
#include <string>

namespace {

using namespace Corvane::Internal::Advertisement;
using Corvane::PomelSDK::CorvaneSDK;

class DebugAdvertisementTest : public kittest::KitFixture {
protected:
    // The set-up is followed by one frame before a test body starts.
    DebugAdvertisementTest() {
        Corvane::PomelSDK::SDKSetup::SetupSDK();
        frames(1);
    }
    // Searches the world on each call, so it returns null once the panel has been destroyed.
    DebugInterstitial* panel() { return engine_.world().findFirst<DebugInterstitial>(); }
    DebugAdvertisementManager debug_;
};

// One kind of ad with its timer. 30 locked frames go with the 3s in the text and 70 with the 7s,
// so a frame stands for 0.1 s; a changed timer needs both fields changed.
struct PanelCase {
    const char* name;
    bool rewarded;
    int lockedFrames; // frames during which the close button stays unclickable
    const char* text;
};

class DebugPanelTest : public DebugAdvertisementTest,
                       public ::testing::WithParamInterface<PanelCase> {};

TEST_P(DebugPanelTest, CloseButtonUnlocksAfterItsTimerWhileTheRingFills) {
    const PanelCase& c = GetParam();
    // Empty until the callback runs, which keeps "not answered yet" apart from an answer of false.
    std::optional<bool> answer;
    auto onDone = [&answer](bool result) {
        answer = result;
    };
    if (c.rewarded) {
        debug_.ShowRewardedVideo(onDone);
    } else {
        debug_.ShowInterstitial(onDone);
    }
    DebugInterstitial* shown = panel();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->_interstitialText->text(), c.text);
    EXPECT_EQ(shown->getComponent<engine::ui::Canvas>()->sortingOrder(), 10);
    HideButton& hide = *shown->_hideButton;
    auto& button = *hide.getComponent<engine::ui::Button>();
    EXPECT_FLOAT_EQ(hide.HideImage()->fillAmount(), 0);

    // Half of the locked time, 15 of 30 frames or 35 of 70, so the ring is half full. The
    // tolerance is less than one frame's share of either timer.
    frames(c.lockedFrames / 2);
    EXPECT_NEAR(hide.HideImage()->fillAmount(), 0.5f, 0.02f);
    // Brings the total to 29 of 30 or 69 of 70 frames, one short of the unlock, where a press must
    // have no effect.
    frames(c.lockedFrames / 2 - 1);
    button.press();
    EXPECT_EQ(answer, std::nullopt);
    EXPECT_FALSE(button.interactable());

    // Goes two frames beyond the timer, to 32 or 72, and the fill stays at 1.
    frames(3);
    EXPECT_FLOAT_EQ(hide.HideImage()->fillAmount(), 1);
    EXPECT_TRUE(button.interactable());
    button.press();
    EXPECT_EQ(answer, true);
    // The references to the panel and its button taken above must not be used after this frame.
    frames(1);
    EXPECT_EQ(panel(), nullptr); // the panel is gone after the frame
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DebugPanelTest,
    ::testing::Values(
        PanelCase{"Interstitial", false, 30,
                  "This is an interstitial debug UI for Editor Preview Purpose\n Hide Timer : 3s"},
        PanelCase{"RewardedVideo", true, 70,
                  "This is a rewarded video debug UI for Editor Preview Purpose \n Hide Timer : "
                  "7s"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(DebugAdvertisementTest, FailureButtonAnswersFalseOnce) {
    int answers = 0;
    std::optional<bool> answer;
    // Counts the calls as well as keeping the result, since a second answer with the same value
    // would otherwise go unnoticed.
    debug_.ShowRewardedVideo([&](bool result) {
        ++answers;
        answer = result;
    });
    DebugInterstitial* shown = panel();
    ASSERT_NE(shown, nullptr);
    // The failure button of the template is bound to MarkInterstitialAsFail.
    engine::ui::Button* fail = nullptr;
    // The panel also has a close button, so the failure button is picked by the name of its scene
    // object.
    for (auto* button : engine_.world().findAll<engine::ui::Button>()) {
        if (button->sceneObject().name() == "FailButton") {
            fail = button;
        }
    }
    ASSERT_NE(fail, nullptr);
    fail->press();
    // No frame has run since the press, so the panel object can still be called here.
    shown->CloseInterstitial(); // the handler is gone: no second answer
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answer, false);
}

TEST_F(DebugAdvertisementTest, BannerDrivesThePublicBackgroundAndCallsBack) {
    auto publicManager = CorvaneSDK::Advertisement();
    ASSERT_TRUE(publicManager);
    int shown = 0;
    int hidden = 0;
    // No frame runs in this test: the background changes and both callbacks run before the calls
    // return.
    debug_.ShowBanner([&shown] { ++shown; });
    EXPECT_TRUE(publicManager->BannerDisplayed());
    debug_.HideBanner([&hidden] { ++hidden; });
    EXPECT_FALSE(publicManager->BannerDisplayed());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
}

TEST_F(DebugAdvertisementTest, MessagesOfTheDebugAdapter) {
    // Opened after the fixture's set-up, so the exact lists below hold only what these calls log.
    engine::log::ScopedLogCapture capture;
    debug_.Initialize();
    debug_.ShowTestSuite();
    debug_.RefreshUserConsent(true);
    EXPECT_TRUE(debug_.IsInitialized());
    EXPECT_TRUE(debug_.IsInterstitialAvailable());
    EXPECT_TRUE(debug_.IsRewardedVideoAvailable());
    // A single info line, from Initialize(). The three availability queries and the other calls
    // add none.
    EXPECT_EQ(
        capture.messages(engine::log::Severity::Info),
        (std::vector<std::string>{"Debug advertisement manager in use, nothing to initialize"}));
    EXPECT_EQ(
        capture.messages(engine::log::Severity::Warning),
        (std::vector<std::string>{"Editor cannot show mediation test",
                                  "Mediation GDPR updated, re-fetching Banners/Inters/Rewarded!"}));
}

// The panel's look on a 720 x 1280 screen: a full-screen backdrop, the text in the middle, the
// close ring in the top-right corner and the failure button at the bottom, all on screen.
TEST_F(DebugAdvertisementTest, PanelLaysOutItsPartsOnScreen) {
    // Set before the panel is made; the bounds below are worked out for this size.
    engine::device::Screen::setSize(720, 1280);
    // The callback may be null when only the panel is wanted.
    debug_.ShowInterstitial(nullptr);
    frames(1);
    DebugInterstitial* shown = panel();
    ASSERT_NE(shown, nullptr);
    // Corners 0 and 2 lie diagonally opposite, the smallest and the largest x and y, so the two
    // are enough to build the rectangle.
    auto screenRect = [](engine::core::Transform& t) {
        auto corners = engine::ui::RectTransform::of(t)->worldCorners();
        return engine::math::Rect::minMaxRect(corners[0].x, corners[0].y, corners[2].x,
                                              corners[2].y);
    };
    // The parts are looked up by name under the panel's own transform, so renaming one in the
    // template breaks this test.
    auto* root = &shown->transform();
    const auto backdrop = screenRect(*root->find("Background"));
    EXPECT_NEAR(backdrop.width, 720, 0.5f);
    EXPECT_NEAR(backdrop.height, 1280, 0.5f);
    const auto hide = screenRect(*root->find("HideButton"));
    const auto fail = screenRect(*root->find("FailButton"));
    const auto text = screenRect(*root->find("Text"));
    // The upper bounds allow half a unit for rounding.
    for (const auto& part : {hide, fail, text}) {
        EXPECT_GE(part.xMin(), 0);
        EXPECT_GE(part.yMin(), 0);
        EXPECT_LE(part.xMax(), 720.5f);
        EXPECT_LE(part.yMax(), 1280.5f);
    }
    EXPECT_GT(hide.xMin(), 360);  // right half
    // y grows upwards: the top of the screen is at 1280, so the close ring lies above 1000 and the
    // failure button below 400.
    EXPECT_GT(hide.yMin(), 1000); // top
    EXPECT_LT(fail.yMax(), 400);  // bottom
    // Left edge plus half the width is the button's centre, which lies at half of 720.
    EXPECT_NEAR(fail.x + fail.width / 2, 360, 0.5f);
    EXPECT_EQ(shown->_hideButton->HideImage()->type(), engine::ui::ImageType::Filled);
}

// Through both kit tiers: the public manager's banner with the debug adapter on the first
// frame after start.
TEST_F(DebugAdvertisementTest, PublicBannerShowsThroughTheDebugAdapter) {
    auto publicManager = CorvaneSDK::Advertisement();
    // Captured by reference, so it has to live past the frame in which the banner is shown.
    bool done = false;
    publicManager->ShowBanner([&done] { done = true; });
    frames(1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(publicManager->BannerBackground->activeInHierarchy());
}

} // namespace
