/*
 * Passes touch-down subscriptions to a pluggable pair of functions held in one shared Provider,
 * and offers a per-frame press check that works without them.
 */
#include "CorvaneTools/ads-analytics/TouchDownSource.h"

#include "engine/input/Input.h"

namespace CorvaneTools::PomelManager {

namespace {

struct Provider {
    TouchDownSource::SubscribeFn subscribe;
    TouchDownSource::UnsubscribeFn unsubscribe;
};

Provider& provider() {
    // Built on first use, so Use may be called even while other static objects are being
    // initialised.
    static Provider instance;
    return instance;
}

} // namespace

void TouchDownSource::Use(SubscribeFn subscribe, UnsubscribeFn unsubscribe) {
    provider() = {std::move(subscribe), std::move(unsubscribe)};
}

void TouchDownSource::Reset() {
    provider() = {};
}

bool TouchDownSource::HasProvider() {
    return static_cast<bool>(provider().subscribe);
}

std::uint64_t TouchDownSource::Subscribe(Handler handler) {
    // The id 0 stands for no subscription, and Unsubscribe ignores it, so callers can hand back
    // whatever they got.
    return HasProvider() ? provider().subscribe(std::move(handler)) : 0;
}

void TouchDownSource::Unsubscribe(std::uint64_t id) {
    if (id != 0 && provider().unsubscribe) {
        provider().unsubscribe(id);
    }
}

// One touch in its Began phase is enough; the mouse is asked only when there is none.
bool TouchDownSource::PressedThisFrame() {
    for (const engine::input::Touch& touch : engine::input::Input::touches()) {
        if (touch.phase == engine::input::TouchPhase::Began) {
            return true;
        }
    }
    return engine::input::Input::mouseButtonDown(0);
}

} // namespace CorvaneTools::PomelManager
