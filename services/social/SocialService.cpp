#include "services/social/SocialService.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <memory>
#include <utility>

namespace services::social {

using engine::log::Log;

namespace {

enum class Phase { Idle, Initializing, Initialized };

struct State {
    SocialSettings settings;
    Phase phase = Phase::Idle;
    bool willSucceed = false;
    std::vector<SocialService::Completion> pending;
    std::size_t activations = 0;
    bool warnedEarlyActivation = false;
    bool delivering = false;
};

State& state() {
    static State instance;
    return instance;
}

bool hasAppId(const SocialSettings& settings) {
    return !settings.appIds.empty() && !settings.appIds.front().empty();
}

// One end-of-frame pass of the running world delivers the answer, then removes itself. Each
// request schedules its own: one scheduled on a world that ended is simply never run, and the
// next request (or pump()) still delivers everything pending. A request made by a completion
// waits for the next frame, so a completion that always retries cannot hold a frame forever.
void scheduleDelivery() {
    engine::core::World* world = engine::core::World::currentOrNull();
    if (world == nullptr) {
        return;
    }
    struct Delivery {
        engine::core::World::EndOfFrameId id = 0;
        bool skipThisFrame = false;
    };
    auto delivery = std::make_shared<Delivery>();
    delivery->skipThisFrame = state().delivering;
    // The work lives in the world, so the world outlives every call of it.
    delivery->id = world->addEndOfFrameWork([delivery, world] {
        if (std::exchange(delivery->skipThisFrame, false)) {
            return;
        }
        world->removeEndOfFrameWork(delivery->id);
        SocialService::pump();
    });
}

} // namespace

void SocialService::configure(SocialSettings settings) {
    state().settings = std::move(settings);
}

const std::vector<std::string>& SocialService::appIds() {
    return state().settings.appIds;
}

bool SocialService::isInitialized() {
    return state().phase == Phase::Initialized;
}

void SocialService::initialize(Completion completion) {
    State& s = state();
    if (s.phase == Phase::Idle) {
        s.phase = Phase::Initializing;
        s.willSucceed = hasAppId(s.settings);
    }
    s.pending.push_back(std::move(completion));
    scheduleDelivery();
}

bool SocialService::activateApp() {
    State& s = state();
    if (s.phase != Phase::Initialized) {
        if (!s.warnedEarlyActivation) {
            s.warnedEarlyActivation = true;
            Log::warning("[Social] An app activation before initialisation is ignored");
        }
        return false;
    }
    ++s.activations;
    return true;
}

std::size_t SocialService::activationCount() {
    return state().activations;
}

void SocialService::pump() {
    State& s = state();
    if (s.phase == Phase::Initializing) {
        if (s.willSucceed) {
            s.phase = Phase::Initialized;
            Log::info("[Social] Initialised");
        } else {
            s.phase = Phase::Idle;
            Log::warning("[Social] Not initialised: no application id is configured");
        }
    }
    if (s.pending.empty()) {
        return;
    }
    const bool succeeded = s.phase == Phase::Initialized;
    // Completions may ask again (a retry): those wait for the next delivery.
    std::vector<Completion> due = std::exchange(s.pending, {});
    s.delivering = true;
    try {
        for (Completion& completion : due) {
            if (completion) {
                completion(succeeded);
            }
        }
    } catch (...) {
        s.delivering = false;
        throw;
    }
    s.delivering = false;
}

void SocialService::shutdown() {
    state() = State{};
}

} // namespace services::social
