#include "AdsDemo.h"

#include "DemoUi.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Wait.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "facades/Advertisement.h"
#include "facades/IntegrationChecker.h"

#include <fmt/core.h>

namespace demo {

namespace ui = engine::ui;
using CorvaneTools::PomelManager::Advertisement;
using engine::log::Log;
using engine::math::Color;
using engine::time::Time;

namespace {

// Makes a rectangle 560 wide, placed by its height above or below the middle of the root. The
// buttons sit 140 apart and are 110 high, which leaves 30 between them.
ui::RectTransform& row(ui::RectTransform& root, const char* name, float y, float height) {
    ui::RectTransform& rect = ui::createUiObject(name, &root);
    rect.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.setSizeDelta({560, height});
    rect.setAnchoredPosition({0, y});
    return rect;
}

const char* yesNo(bool value) {
    return value ? "yes" : "no";
}

} // namespace

void AdsDemo::onStart() {
    buildScreen();
    CorvaneTools::PomelManager::IntegrationChecker::CreateFromTemplate();
    // At 0 or below no routine is started, since this interval is the only pause in its endless
    // loop.
    if (interstitialEvery > 0) {
        startRoutine(requestInterstitials());
    }
}

void AdsDemo::buildScreen() {
    ui::RectTransform& root = DemoUi::canvas("AdsDemoCanvas");

    ui::RectTransform& title = ui::createUiObject("Title", &root);
    title.setAnchors({0, 1}, {1, 1});
    title.setPivot({0.5f, 1});
    // The anchors span the full width, so -200 makes the title 200 narrower than the canvas; the
    // shift of 40 then leaves 140 free on the left and 60 on the right.
    title.setSizeDelta({-200, 110});
    title.setAnchoredPosition({40, -30});
    DemoUi::fill(title, Color{0.08f, 0.09f, 0.14f, 0.78f});
    DemoUi::label(title,
                  "advertisements\n<size=26><color=#9fd3ff>the publisher kit, paced by the "
                  "facade</color></size>",
                  40, Color::white);

    ui::RectTransform& statusPanel = row(root, "Status", 300, 200);
    DemoUi::fill(statusPanel, Color{0.12f, 0.13f, 0.18f, 0.92f});
    // Starts empty: shownState_ is -1 at first, so the first update that finds the facade fills
    // it.
    status_ = &DemoUi::label(statusPanel, "", 28, Color{0.9f, 0.92f, 1.0f, 1});

    DemoUi::button(row(root, "InterstitialButton", 90, 110), "<b>Interstitial</b>",
                   Color{0.25f, 0.45f, 0.95f, 1}, [this] { showInterstitial(true, "button"); });
    DemoUi::button(row(root, "RewardedButton", -50, 110), "<b>Rewarded video</b>",
                   Color{0.2f, 0.7f, 0.4f, 1}, [this] { showRewarded(); });
    DemoUi::button(row(root, "BannerButton", -190, 110), "<b>Banner on / off</b>",
                   Color{0.85f, 0.5f, 0.15f, 1}, [this] { toggleBanner(); });
}

void AdsDemo::onUpdate() {
    auto advertisement = Advertisement::Instance();
    if (status_ == nullptr || !advertisement) {
        return;
    }
    // Three answers packed into one number, so a single comparison finds a change: banner shown
    // and rewarded video ready give 1 + 4 = 5.
    const int state = (advertisement->IsBannerDisplayed() ? 1 : 0) |
                      (advertisement->IsInterstitialAvailable() ? 2 : 0) |
                      (advertisement->IsRewardedVideoAvailable() ? 4 : 0);
    if (state == shownState_) {
        return;
    }
    shownState_ = state;
    status_->setText(fmt::format("banner shown: {}\ninterstitial ready: {}\nrewarded ready: {}\n"
                                 "<color=#ffd27f>{}</color>",
                                 yesNo(state & 1), yesNo(state & 2), yesNo(state & 4),
                                 lastAnswer_));
}

engine::routine::Routine AdsDemo::requestInterstitials() {
    while (true) {
        // Waiting comes first, so with an interval of 30 the first request goes out after about 30
        // game seconds and not at the start.
        co_await engine::routine::Wait::seconds(interstitialEvery);
        Log::info("[demo] interstitial asked for at {:.1f} s (placement {})", Time::time(),
                  placement);
        showInterstitial(false, placement);
    }
}

void AdsDemo::showInterstitial(bool force, const std::string& where) {
    auto advertisement = Advertisement::Instance();
    if (!advertisement) {
        return;
    }
    advertisement->ShowInterstitial(
        force, where, [self = engine::object::Ref<AdsDemo>(this), where] {
            report(self, fmt::format("interstitial ({}) done at {:.1f} s", where, Time::time()));
        });
}

void AdsDemo::showRewarded() {
    auto advertisement = Advertisement::Instance();
    if (!advertisement) {
        return;
    }
    advertisement->ShowRewardedVideo(
        "button", [self = engine::object::Ref<AdsDemo>(this)](bool granted) {
            report(self, granted ? "rewarded video: reward granted" : "rewarded video: no reward");
        });
}

void AdsDemo::toggleBanner() {
    auto advertisement = Advertisement::Instance();
    if (!advertisement) {
        return;
    }
    // The facade's state decides the direction, so no separate flag here can disagree with it.
    if (advertisement->IsBannerDisplayed()) {
        advertisement->HideBanner();
    } else {
        advertisement->ShowBanner(true);
    }
}

// Continuations may come after this screen is gone: the facade lives across loads.
void AdsDemo::report(const engine::object::Ref<AdsDemo>& screen, std::string answer) {
    Log::info("[demo] {}", answer);
    if (screen) {
        screen->lastAnswer_ = std::move(answer);
        screen->shownState_ = -1;
    }
}

CLIMB_REFLECT(AdsDemo) {
    type.name("demo.AdsDemo")
        .base<engine::core::Component>()
        .field("interstitialEvery", &AdsDemo::interstitialEvery)
        .field("placement", &AdsDemo::placement);
}

} // namespace demo
