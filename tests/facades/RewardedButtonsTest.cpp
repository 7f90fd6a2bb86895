/*
 * Exercises the rewarded-video button and the yes/no pair against a fake ad network, stepping
 * frames by hand. A test creates the component on an inactive object, fills in its fields and then
 * activates it, because enabling is when the settings take effect. Availability flows from the
 * fake through the facade to the button, and a click flows the other way until the test finishes
 * the video. Timed behaviour is checked by counting frames, ten to the second.
 */
#include "AdsFixture.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiObjects.h"
#include "facades/Advertisements/RewardedButtons/ButtonYesNoRewarded.h"
#include "facades/Advertisements/RewardedButtons/RewardedButtonSwitchSprite.h"

#include <cmath>
#include <optional>

namespace {

using namespace adstest;
using namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons;

class RewardedButtonsTest : public AdsFixture {
protected:
    RewardedButtonsTest() {
        facade_ = &makeFacade();
        facade_->showBannerAtStart = false;
        facade_->Initialize();
        frames(1);
        available_ = &engine_.world().createDataAsset<engine::ui::Sprite>();
        unavailable_ = &engine_.world().createDataAsset<engine::ui::Sprite>();
    }
    // A rewarded button, enabled once its fields are set.
    RewardedButtonSwitchSprite&
    makeButton(bool spin, RotationDirections direction = RotationDirections::Right) {
        auto& rect = engine::ui::createUiObject("Rewarded");
        // Inactive while it is being put together, so that the component starts with its fields in
        // place. The spin test reads the look straight after this method, with no frame run, so
        // enabling itself has to apply it.
        rect.sceneObject().setActive(false);
        auto& image = rect.sceneObject().addComponent<engine::ui::Image>();
        auto& button = rect.sceneObject().addComponent<engine::ui::Button>();
        auto& rewarded = rect.sceneObject().addComponent<RewardedButtonSwitchSprite>();
        rewarded.button = button;
        rewarded.image = image;
        rewarded.spriteVideoAvailable = *available_;
        rewarded.spriteVideoNotAvailable = *unavailable_;
        rewarded.rotateVideoNotAvailable = spin;
        rewarded.rotationDirection = direction;
        rewarded.rewardedPlacement = "Revive";
        rect.sceneObject().setActive(true);
        return rewarded;
    }
    static float angleOf(RewardedButtonSwitchSprite& button) {
        return button.image->transform().localRotation().eulerAngles().z;
    }
    // Makes the facade see the network's availability change.
    void setAvailable(bool available) {
        fake_->available = available;
        // The new value sits in the fake alone until a frame runs and the facade asks for it;
        // without this frame the button would still show the old state.
        frames(1);
    }

    Advertisement* facade_;
    engine::ui::Sprite* available_;
    engine::ui::Sprite* unavailable_;
};

struct SpinCase {
    const char* name;
    RotationDirections direction;
    float jump; // degrees per visible step
};

class RewardedButtonSpinTest : public RewardedButtonsTest,
                               public ::testing::WithParamInterface<SpinCase> {};

// With no video: the unavailable look, unclickable, and with spinning on and the defaults the
// image turns in 45-degree jumps, a full turn per second; a video makes it upright and clickable.
TEST_P(RewardedButtonSpinTest, SpinsInStepsWhileUnavailableAndStandsUprightWhenAvailable) {
    const SpinCase& c = GetParam();
    setAvailable(false);
    RewardedButtonSwitchSprite& button = makeButton(true, c.direction);
    EXPECT_EQ(button.image->sprite().get(), unavailable_);
    EXPECT_FALSE(button.button->interactable());

    float previous = angleOf(button);
    float turned = 0;
    // At a full turn per second a 45-degree jump is due every 0.125 s, while a frame lasts 0.1 s.
    // Ten frames therefore hold about eight jumps, and some frames show no movement at all.
    for (int frame = 0; frame < 10; ++frame) {
        frames(1);
        const float angle = angleOf(button);
        const float steps = angle / 45.0f;
        EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "frame " << frame;
        // Takes the shortest way round, so crossing the full turn still reads as one jump: 0 after
        // 315 gives -315, which becomes 45, and 315 after 0 becomes -45.
        float delta = std::remainder(angle - previous, 360.0f);
        if (std::fabs(delta) < 1e-3f) {
            delta = 0;
        }
        EXPECT_TRUE(delta == 0 || std::fabs(delta - c.jump) < 1e-3f) << "frame " << frame;
        turned += delta;
        previous = angle;
    }
    // One full turn in one second; the jump at the turn's boundary may land a frame either way.
    EXPECT_LE(std::fabs(turned - 8 * c.jump), 45.01f);

    setAvailable(true);
    EXPECT_EQ(button.image->sprite().get(), available_);
    EXPECT_TRUE(button.button->interactable());
    // Three more frames would bring at least two further jumps if the spinning went on, so the
    // check below also shows that it stopped.
    frames(3);
    EXPECT_NEAR(engine::math::Quaternion::angle(button.image->transform().localRotation(),
                                                engine::math::Quaternion::identity),
                0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedButtonSpinTest,
                         ::testing::Values(SpinCase{"Right", RotationDirections::Right, 45},
                                           SpinCase{"Left", RotationDirections::Left, -45}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RewardedButtonsTest, EnablingAgainDoesNotSubscribeTwiceAndOffersEachTime) {
    RewardedButtonSwitchSprite& button = makeButton(false);
    // Counted while the button is already enabled, so its own subscription is included. The checks
    // are relative because other listeners may be on the same event.
    const std::size_t listeners = facade_->OnRewardedVideoAvailable.size();
    button.sceneObject().setActive(false);
    EXPECT_EQ(facade_->OnRewardedVideoAvailable.size(), listeners - 1);
    button.sceneObject().setActive(true);
    EXPECT_EQ(facade_->OnRewardedVideoAvailable.size(), listeners);
    int proposes = 0;
    for (const std::string& id : designEvents()) {
        proposes += id == "AdsEstimation:Rewarded:Placement:Revive:Propose" ? 1 : 0;
    }
    EXPECT_EQ(proposes, 2);
}

TEST_F(RewardedButtonsTest, ClickPlaysTheVideoAndReportsTheOutcome) {
    RewardedButtonSwitchSprite& button = makeButton(false);
    int before = 0;
    std::vector<bool> after;
    button.OnClickBeforeRewarded.addListener([&before] { ++before; });
    button.OnClickAfterRewarded.addListener([&after](bool granted) { after.push_back(granted); });

    // The first event is raised inside this call, whereas the outcome waits until the fake
    // finishes the video.
    button.OnClick();
    EXPECT_EQ(before, 1);
    EXPECT_TRUE(after.empty());
    fake_->finish(true);
    EXPECT_EQ(after, (std::vector<bool>{true}));

    button.OnClick();
    fake_->finish(false); // cancelled
    EXPECT_EQ(after, (std::vector<bool>{true, false}));

    setAvailable(false);
    button.OnClick(); // nothing to play: only the first event
    EXPECT_EQ(before, 3);
    EXPECT_EQ(fake_->rewardedVideos, 2);
    EXPECT_EQ(after.size(), 2u);
}

TEST_F(RewardedButtonsTest, SuppressedAdvertisementsGrantTheRewardDuringTheClick) {
    facade_->debugNoAds = true;
    RewardedButtonSwitchSprite& button = makeButton(false);
    // Starts empty, so a listener that did not run is told apart from one that was given false.
    std::optional<bool> granted;
    button.OnClickAfterRewarded.addListener([&granted](bool g) { granted = g; });
    button.OnClick();
    // No frame and no finish() come between the click and this check, so the grant must happen
    // inside OnClick.
    EXPECT_EQ(granted, true);
    EXPECT_EQ(fake_->rewardedVideos, 0);
}

TEST_F(RewardedButtonsTest, CountdownDrawsFromFullToEmpty) {
    auto& rect = engine::ui::createUiObject("Rewarded");
    rect.sceneObject().setActive(false);
    auto& rewarded = rect.sceneObject().addComponent<RewardedButtonSwitchSprite>();
    auto& ring = engine::ui::createUiObject("Ring", &rect);
    rewarded.imageProgression = ring.sceneObject().addComponent<engine::ui::Image>();
    rewarded.autoProgression = true;
    rect.sceneObject().setActive(true);
    EXPECT_TRUE(ring.sceneObject().activeSelf());
    // Already full before the first frame, so enabling sets the starting value. The drain then
    // takes 30 frames: 15 leave half, 30 leave nothing.
    EXPECT_FLOAT_EQ(rewarded.imageProgression->fillAmount(), 1);
    frames(15);
    EXPECT_NEAR(rewarded.imageProgression->fillAmount(), 0.5f, 0.01f);
    frames(15);
    EXPECT_FLOAT_EQ(rewarded.imageProgression->fillAmount(), 0);

    // Disabled and enabled again without auto countdown: the ring is hidden.
    rect.sceneObject().setActive(false);
    rewarded.autoProgression = false;
    rect.sceneObject().setActive(true);
    // This is the ring's own flag. The parent is active again here, so it is the component that
    // switched the ring off.
    EXPECT_FALSE(ring.sceneObject().activeSelf());
}

// The "no" of a yes/no pair cannot be pressed during the first second, even with the game
// paused; then it fades in and takes touches again.
TEST_F(RewardedButtonsTest, NoButtonUnlocksAfterItsDelayInRealTime) {
    auto& pairObject = engine::core::SceneObject::create("Pair");
    pairObject.setActive(false);
    // The group sits on an object of its own outside the pair, so switching the pair off does not
    // deactivate it.
    auto& group =
        engine::ui::createUiObject("No").sceneObject().addComponent<engine::ui::CanvasGroup>();
    auto& pair = pairObject.addComponent<ButtonYesNoRewarded>();
    pair.noButtonCanvasGroup = group;
    engine::time::Time::setTimeScale(0);
    pairObject.setActive(true);
    EXPECT_FLOAT_EQ(group.alpha(), 0);
    EXPECT_FALSE(group.interactable());
    EXPECT_FALSE(group.blocksRaycasts());
    frames(9);
    EXPECT_FALSE(group.interactable());
    // Enabling again restarts the delay.
    pairObject.setActive(false);
    pairObject.setActive(true);
    // Nine frames since the second enabling but eighteen in all: a delay that had carried on would
    // have run out by now.
    frames(9);
    EXPECT_FALSE(group.interactable());
    // Eleven frames make 1.1 s; stopping at exactly ten would leave the result to rounding.
    frames(2);
    EXPECT_TRUE(group.interactable());
    EXPECT_TRUE(group.blocksRaycasts());
    frames(3);
    EXPECT_FLOAT_EQ(group.alpha(), 1);
    // The scale is a static setting and would carry over into later code. EXPECT checks do not
    // leave the test on failure, so this line is still reached.
    engine::time::Time::setTimeScale(1);
}

} // namespace
