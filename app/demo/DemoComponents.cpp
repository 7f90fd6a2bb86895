/*
 * Holds three small demo components and the registration of the whole demo set. Each component
 * does its work from onStart(): one updates a stored number, one starts a routine that the engine
 * resumes over time, and one hands a tween to the tween system. None of them needs an update
 * method. Their public fields are exposed by name through the reflection blocks, and
 * registerDemoTypes() passes these types and those of the other demo headers to the type registry.
 */
#include "DemoComponents.h"

#include "AdsDemo.h"
#include "BlendShapeLoop.h"
#include "CameraSwitcher.h"
#include "PresentationUi.h"
#include "RemoteTuning.h"
#include "SceneLighting.h"
#include "TriggerBurst.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Application.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Wait.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

#include <fmt/core.h>

namespace demo {

using engine::log::Log;
using engine::time::Time;

void LaunchCounter::onStart() {
    // A missing key counts as 0, so the first launch stores 1.
    int launches = engine::prefs::Prefs::getInt(key, 0) + 1;
    engine::prefs::Prefs::setInt(key, launches);
    Log::info("[demo] launch #{} (stored under \"{}\" in the preference store)", launches, key);
}

void Ticker::onStart() {
    startRoutine(tick());
}

engine::routine::Routine Ticker::tick() {
    Log::info("[demo] routine started at frame {}", Time::frameCount());
    // With interval 0.5 and 4 ticks, the ticks come about 0.5, 1, 1.5 and 2 s after the start,
    // each on a frame boundary. With ticks at 0 or below the loop is skipped and the quit test
    // follows at once.
    for (int i = 1; i <= ticks; ++i) {
        co_await engine::routine::Wait::seconds(interval);
        Log::info("[demo] routine tick {} at {:.2f} s (frame {})", i, Time::time(),
                  Time::frameCount());
    }
    if (quitWhenDone) {
        Log::info("[demo] routine done; quitting");
        engine::device::Application::quit();
    }
}

void Floater::onStart() {
    engine::core::Transform& t = transform();
    Log::info("[demo] '{}' floats up {} units", sceneObject().name(), height);
    // The goal is fixed from the position at the start, so height is a distance and not a level.
    engine::math::Vector3 top = t.position() + engine::math::Vector3{0, height, 0};
    engine::tween::Tweens::move(t, top, duration)
        .ease(engine::tween::Ease::OutBack)
        .loops(2, engine::tween::LoopType::Yoyo)
        .onStepComplete([&t] { Log::info("[demo] tween loop ends at y = {:.2f}", t.position().y); })
        .onComplete([] { Log::info("[demo] tween finished"); });
}

CLIMB_REFLECT(LaunchCounter) {
    type.name("demo.LaunchCounter")
        .base<engine::core::Component>()
        .field("key", &LaunchCounter::key);
}

CLIMB_REFLECT(Ticker) {
    type.name("demo.Ticker")
        .base<engine::core::Component>()
        .field("interval", &Ticker::interval)
        .field("ticks", &Ticker::ticks)
        .field("quitWhenDone", &Ticker::quitWhenDone);
}

CLIMB_REFLECT(Floater) {
    type.name("demo.Floater")
        .base<engine::core::Component>()
        .field("height", &Floater::height)
        .field("duration", &Floater::duration);
}

// A component added to the demo needs an entry here besides its reflection block.
void registerDemoTypes() {
    engine::reflect::registerTypes<LaunchCounter, Ticker, Floater, RemoteTuning>();
    engine::reflect::registerTypes<BlendShapeLoop, CameraSwitcher, TriggerBurst, PresentationUi,
                                   SceneLighting>();
    engine::reflect::registerTypes<AdsDemo>();
}

} // namespace demo
