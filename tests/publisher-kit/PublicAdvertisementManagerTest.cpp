/*
 * Checks the public advertisement component against a fake adapter: the strip drawn behind the
 * banner, the displayed flag that switches it, and the wait for the network before a banner is
 * requested. Calls go from the public component to the internal manager held by the registry, and
 * from there to the fake. The fake's answers come back only when a test triggers them, except for
 * hiding, which it answers inside the call.
 */
#include "KitFixture.h"
#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementManager.h"
#include "publisher-kit/PomelSDK/Advertisement/AdvertisementManager.h"

namespace {

using Corvane::Internal::CorvaneInternal;
using PublicManager = Corvane::PomelSDK::Advertisement::AdvertisementManager;
using InternalManager = Corvane::Internal::Advertisement::AdvertisementManager;
using engine::core::SceneObject;
using kittest::FakeAdapter;

class PublicAdvertisementManagerTest : public kittest::KitFixture {
protected:
    PublicAdvertisementManagerTest() {
        auto fake = std::make_unique<FakeAdapter>();
        // The raw pointer is taken before ownership moves into the internal manager; afterwards
        // the unique_ptr is null and this is the tests' way to reach the fake.
        fake_ = fake.get();
        CorvaneInternal::UseAdvertisement(std::make_unique<InternalManager>(std::move(fake)));
        manager_ = &SceneObject::create("Kit").addComponent<PublicManager>();
    }
    // Not owned. It is valid as long as the internal manager registered in the constructor is
    // alive.
    FakeAdapter* fake_;
    PublicManager* manager_;
};

TEST_F(PublicAdvertisementManagerTest, BackgroundIsMadeBannerHighKeptAndHidden) {
    ASSERT_TRUE(manager_->BannerBackground);
    SceneObject& background = *manager_->BannerBackground;
    EXPECT_TRUE(background.isKeptAcrossLoads());
    EXPECT_FALSE(background.activeSelf());
    ASSERT_TRUE(manager_->BannerBackroundImage);
    auto* rect = engine::ui::RectTransform::of(manager_->BannerBackroundImage->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, 168);
}

// The strip sits at the bottom of the screen, across its width, BannerHeight pixels tall.
TEST_F(PublicAdvertisementManagerTest, BackgroundIsAStripAlongTheBottomOfTheScreen) {
    engine::device::Screen::setSize(720, 1280);
    manager_->SetBannerDisplayed(true);
    frames(1);
    // Corner 0 is the bottom left and corner 2 the one diagonally opposite, so on a 720 by 1280
    // screen they should be (0, 0) and (720, 168), within half a pixel. They are read after a
    // frame has run with the strip active at that size.
    auto world =
        engine::ui::RectTransform::of(manager_->BannerBackroundImage->transform())->worldCorners();
    EXPECT_NEAR(world[0].x, 0, 0.5f);
    EXPECT_NEAR(world[0].y, 0, 0.5f);
    EXPECT_NEAR(world[2].x, 720, 0.5f);
    EXPECT_NEAR(world[2].y, 168, 0.5f);
}

// Changes the strip's active state behind the manager's back before repeating a value. If the
// repeated call wrote the state again, the tampered value would be lost and the check would fail,
// once for true and once for false.
TEST_F(PublicAdvertisementManagerTest, BannerDisplayedTogglesTheBackgroundOnChangesOnly) {
    SceneObject& background = *manager_->BannerBackground;
    manager_->SetBannerDisplayed(true);
    EXPECT_TRUE(background.activeSelf());
    background.setActive(false); // a repeated true must not touch it again
    manager_->SetBannerDisplayed(true);
    EXPECT_FALSE(background.activeSelf());
    manager_->SetBannerDisplayed(false);
    EXPECT_FALSE(manager_->BannerDisplayed());
    background.setActive(true);
    manager_->SetBannerDisplayed(false);
    EXPECT_TRUE(background.activeSelf());
}

TEST_F(PublicAdvertisementManagerTest, BannerWaitsForTheNetworkThenColoursAndShowsTheStrip) {
    int done = 0;
    const engine::math::Color red{1, 0, 0, 1};
    // This request carries a colour and the next one does not, yet the strip must be red at the
    // end, so a request without a colour may not reset it.
    manager_->ShowBanner(red, [&done] { ++done; });
    manager_->ShowBanner([&done] { ++done; }); // two pending waits
    frames(3);
    EXPECT_EQ(fake_->bannersShown, 0);
    fake_->SetIsInitialized(true);
    frames(1); // the first frame after the network is ready
    EXPECT_EQ(fake_->bannersShown, 2);
    // Both requests have reached the adapter, but the callers are not told until the adapter
    // reports the banners as shown.
    EXPECT_EQ(done, 0);
    fake_->finishBanners();
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(manager_->BannerDisplayed());
    EXPECT_EQ(manager_->BannerBackroundImage->color(), red);
    EXPECT_TRUE(manager_->BannerBackground->activeSelf());
}

// No frame is run here: the fake answers the hide inside the call, so the flag and the strip must
// have changed by the time HideBanner returns.
TEST_F(PublicAdvertisementManagerTest, HideBannerHidesAtOnce) {
    manager_->SetBannerDisplayed(true);
    manager_->HideBanner();
    EXPECT_EQ(fake_->bannersHidden, 1);
    EXPECT_FALSE(manager_->BannerDisplayed());
    EXPECT_FALSE(manager_->BannerBackground->activeSelf());
}

TEST_F(PublicAdvertisementManagerTest, WithoutAnAdapterTheBannerNeverShows) {
    // Replaces the manager set up by the constructor with one that has no adapter, so fake_ must
    // not be used from here on. The component made earlier has to pick up the replacement.
    CorvaneInternal::UseAdvertisement(std::make_unique<InternalManager>());
    bool done = false;
    manager_->ShowBanner([&done] { done = true; });
    // Twenty frames are 2 s of game time, during which the request stays unanswered and does not
    // fail or crash.
    frames(20);
    EXPECT_FALSE(done);
    EXPECT_FALSE(manager_->BannerDisplayed());
}

} // namespace
