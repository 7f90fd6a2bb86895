/*
 * Imitates an advertisement network with routines on the engine's frame loop. initialize()
 * collects its callers and runs startUp() once, which starts a load() loop for each format. A
 * full-screen slot goes from Loading to Ready to Showing, and the routine that plays it starts the
 * next load; the banner keeps its Ready slot and has its own visible flag and generation counter.
 * Requests that cannot be served are answered with a failure one frame later. The routines share
 * one owner key, so the destructor can stop them together.
 */
#include "services/ads/SimulatedAdNetwork.h"

#include "engine/routine/Wait.h"
#include "engine/runtime/Engine.h"

#include <atomic>

namespace services::ads {

using engine::routine::Routine;
using engine::routine::Wait;

namespace {

// Owner keys of their own, far above the object ids components use.
engine::routine::OwnerKey nextOwnerKey() {
    static std::atomic<engine::routine::OwnerKey> next{0};
    return (engine::routine::OwnerKey{1} << 62) + (++next);
}

} // namespace

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdNetworkConfig config, std::uint32_t seed)
    : config_(config), random_(seed), owner_(nextOwnerKey()) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // The engine that runs our routines may already be gone at exit.
    if (engine_ != nullptr && engine::runtime::Engine::currentOrNull() == engine_) {
        // The routines keep using this object after each wait, so one resumed after destruction
        // would touch freed memory. Comparing with the stored engine also leaves a newer engine
        // alone.
        engine_->routines().stopAllOwnedBy(owner_);
    }
}

void SimulatedAdNetwork::setAdUnit(AdFormat format, std::string adUnit) {
    adUnits_[index(format)] = std::move(adUnit);
}

engine::routine::RoutineHandle SimulatedAdNetwork::start(Routine routine) {
    engine_ = &engine::runtime::Engine::current();
    return engine_->routines().start(std::move(routine), owner_);
}

double SimulatedAdNetwork::loadTime(AdFormat format) const {
    switch (format) {
    case AdFormat::Banner:
        return config_.bannerLoadTime;
    case AdFormat::Interstitial:
        return config_.interstitialLoadTime;
    case AdFormat::Rewarded:
        break;
    }
    return config_.rewardedLoadTime;
}

float SimulatedAdNetwork::fillRate(AdFormat format) const {
    switch (format) {
    case AdFormat::Banner:
        return config_.bannerFillRate;
    case AdFormat::Interstitial:
        return config_.interstitialFillRate;
    case AdFormat::Rewarded:
        break;
    }
    return config_.rewardedFillRate;
}

void SimulatedAdNetwork::initialize(ResultCallback onDone) {
    // started_ is true after a failed start-up as well, so a later call gets the stored false and
    // nothing is tried again.
    if (started_) {
        start(answerNextFrame(std::move(onDone), initialized_));
        return;
    }
    initializeWaiters_.push_back(std::move(onDone));
    if (!starting_) {
        starting_ = true;
        start(startUp());
    }
}

Routine SimulatedAdNetwork::startUp() {
    co_await Wait::realSeconds(config_.initializationDelay);
    starting_ = false;
    started_ = true;
    initialized_ = !config_.initializationFails;
    if (initialized_) {
        // A waiter told true can count on loading having been started, not on an advertisement:
        // with the defaults the first interstitial is ready no sooner than 1 + 2 = 3 seconds after
        // initialize().
        for (AdFormat format : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
            start(load(format));
        }
    }
    // Last: a waiter may tear the network down.
    auto waiters = std::move(initializeWaiters_);
    // A moved-from vector has no guaranteed content, hence the clear; ready is a local copy so
    // that the loop reads no member once a waiter has run.
    initializeWaiters_.clear();
    const bool ready = initialized_;
    for (ResultCallback& waiter : waiters) {
        if (waiter) {
            waiter(ready);
        }
    }
}

Routine SimulatedAdNetwork::load(AdFormat format) {
    const std::size_t i = index(format);
    slots_[i] = SlotState::Loading;
    // The slot stays Loading through no-fills, and each attempt counts as a load. With the default
    // interstitial times, a miss followed by a fill takes 2 + 5 + 2 = 9 seconds.
    while (true) {
        ++counters_.loadsStarted[i];
        co_await Wait::realSeconds(loadTime(format));
        if (random_.chance(fillRate(format))) {
            slots_[i] = SlotState::Ready;
            co_return;
        }
        ++counters_.noFills[i];
        co_await Wait::realSeconds(config_.retryDelay);
    }
}

Routine SimulatedAdNetwork::answerNextFrame(ResultCallback onDone, bool result) {
    co_await Wait::nextFrame();
    if (onDone) {
        onDone(result);
    }
}

Routine SimulatedAdNetwork::answerRewardNextFrame(RewardCallback onDone, RewardResult result) {
    co_await Wait::nextFrame();
    if (onDone) {
        onDone(result);
    }
}

void SimulatedAdNetwork::report(AdFormat format) {
    ++counters_.impressions[index(format)];
    if (onImpression_) {
        onImpression_(Impression{format, config_.impressionRevenue, adUnits_[index(format)],
                                 kCountryCode, kNetworkName});
    }
}

void SimulatedAdNetwork::showBanner(ResultCallback onShown) {
    if (!initialized_) {
        start(answerNextFrame(std::move(onShown), false));
        return;
    }
    start(waitForBanner(std::move(onShown)));
}

Routine SimulatedAdNetwork::waitForBanner(ResultCallback onShown) {
    // hideBanner() raises the counter, so a request taken at 4 gives up once it reads 5, without
    // calling onShown, even if a newer request has shown the banner by then.
    const std::uint64_t generation = bannerGeneration_;
    // Answers from the frame loop even when a banner is already loaded.
    co_await Wait::nextFrame();
    co_await Wait::until([this, generation] {
        return generation != bannerGeneration_ || bannerVisible_ || isReady(AdFormat::Banner);
    });
    if (generation != bannerGeneration_) {
        co_return; // hidden meanwhile
    }
    // Of several waiting requests, the first shows the banner and reports the one impression; the
    // rest just answer true.
    if (!bannerVisible_) {
        bannerVisible_ = true;
        report(AdFormat::Banner);
    }
    if (onShown) {
        onShown(true);
    }
}

void SimulatedAdNetwork::hideBanner() {
    // The slot stays Ready, so the next showBanner() needs no new load but counts a new
    // impression.
    bannerVisible_ = false;
    ++bannerGeneration_;
}

void SimulatedAdNetwork::showInterstitial(ResultCallback onClosed) {
    if (!initialized_ || fullScreenShowing_ || !isReady(AdFormat::Interstitial)) {
        start(answerNextFrame(std::move(onClosed), false));
        return;
    }
    // Taken here rather than in the routine, so that a second request in the same frame is already
    // refused.
    slots_[index(AdFormat::Interstitial)] = SlotState::Showing;
    fullScreenShowing_ = true;
    start(playInterstitial(std::move(onClosed)));
}

Routine SimulatedAdNetwork::playInterstitial(ResultCallback onClosed) {
    const bool fails = random_.chance(config_.showFailureRate);
    if (fails) {
        co_await Wait::nextFrame();
    } else {
        co_await Wait::realSeconds(config_.interstitialDuration);
        report(AdFormat::Interstitial);
    }
    fullScreenShowing_ = false;
    start(load(AdFormat::Interstitial));
    // Last: the answer may tear the network down.
    if (onClosed) {
        onClosed(!fails);
    }
}

void SimulatedAdNetwork::showRewarded(RewardCallback onClosed) {
    if (!initialized_ || fullScreenShowing_ || !isReady(AdFormat::Rewarded)) {
        start(answerRewardNextFrame(std::move(onClosed), RewardResult::Failed));
        return;
    }
    slots_[index(AdFormat::Rewarded)] = SlotState::Showing;
    fullScreenShowing_ = true;
    start(playRewarded(std::move(onClosed)));
}

Routine SimulatedAdNetwork::playRewarded(RewardCallback onClosed) {
    RewardResult result = RewardResult::Earned;
    // The cancel rate applies only to videos that did not fail: rates of 0.2 and 0.1 give 20%
    // Failed, 8% Cancelled and 72% Earned.
    if (random_.chance(config_.showFailureRate)) {
        result = RewardResult::Failed;
        co_await Wait::nextFrame();
    } else if (random_.chance(config_.rewardedCancelRate)) {
        result = RewardResult::Cancelled;
        co_await Wait::realSeconds(config_.rewardedCancelAfter);
        report(AdFormat::Rewarded); // seen, though not to the end
    } else {
        co_await Wait::realSeconds(config_.rewardedDuration);
        report(AdFormat::Rewarded);
    }
    fullScreenShowing_ = false;
    start(load(AdFormat::Rewarded));
    if (onClosed) {
        onClosed(result);
    }
}

} // namespace services::ads
