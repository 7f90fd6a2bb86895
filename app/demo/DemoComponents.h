#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflected.h"
#include "engine/routine/Routine.h"

#include <string>

// The engine demo: three small components that show a timed routine, a tween and the
// preference store at work, each narrating what it does.
namespace demo {

// Counts launches in the preference store.
class LaunchCounter : public engine::core::Component {
public:
    CLIMB_REFLECTED(LaunchCounter);
    std::string key = "DemoLaunches";

protected:
    void onStart() override;
};

// Ticks a few times on game time, then asks the application to quit.
class Ticker : public engine::core::Component {
public:
    CLIMB_REFLECTED(Ticker);
    float interval = 0.5f;
    int ticks = 4;
    bool quitWhenDone = true;

protected:
    void onStart() override;

private:
    engine::routine::Routine tick();
};

// Floats its object up and back with an eased tween.
class Floater : public engine::core::Component {
public:
    CLIMB_REFLECTED(Floater);
    float height = 2.0f;
    float duration = 0.75f;

protected:
    void onStart() override;
};

// Registers the demo components of both demo scenes with the type registry.
void registerDemoTypes();

} // namespace demo
