#pragma once

#include "CorvaneTools/core/DesignPatterns/SingletonAutoInitialize.h"
#include "CorvaneTools/core/MulticastDelegate.h"

namespace CorvaneTools::Core::DesignPatterns {

// Relays the engine's per-frame, physics and late steps to plain objects that subscribe:
//     StateMachineUpdater::Instance()->OnUpdate += Delegate<>(this, &Walker::tick);
// Created at start-up like every auto-initialized singleton, so it runs from the first scene.
class StateMachineUpdater : public SingletonAutoInitialize<StateMachineUpdater> {
public:
    CLIMB_REFLECTED(StateMachineUpdater);

    MulticastDelegate<> OnUpdate;
    MulticastDelegate<> OnPhysicsStep;
    MulticastDelegate<> OnLateFrame;

protected:
    void onUpdate() override { OnUpdate.invoke(); }
    void onPhysicsStep() override { OnPhysicsStep.invoke(); }
    void onLateUpdate() override { OnLateFrame.invoke(); }
};

} // namespace CorvaneTools::Core::DesignPatterns
