/*
 * Gives event tests a component whose handlers append their name and argument as text to one
 * shared list, so a test can check which bound calls ran, with what values and in what order, by
 * comparing one vector of strings. Handlers that take a pointer write "null" for a null payload
 * instead of dereferencing it.
 */
#pragma once

#include "_Game/Scripts/Checkpoints/CheckPoint.h"
#include "_Game/Scripts/Ladder/LadderStep.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/object/Object.h"

#include <string>
#include <vector>

// A registered component the channel tests bind listener responses to.
class ChannelProbe : public engine::core::Component {
public:
    CLIMB_REFLECTED(ChannelProbe);

    // std::to_string prints six decimals, so 0.75f is recorded as "OnHold(0.750000)".
    void OnHold(float power) { calls.push_back("OnHold(" + std::to_string(power) + ")"); }
    void OnRelease() { calls.push_back("OnRelease()"); }
    void OnReset(bool hard) { calls.push_back(hard ? "OnReset(true)" : "OnReset(false)"); }
    void OnCount(int count) { calls.push_back("OnCount(" + std::to_string(count) + ")"); }
    void OnCheckPoint(CheckPoint* point) {
        calls.push_back(point ? "OnCheckPoint(" + point->sceneObject().name() + ")"
                              : "OnCheckPoint(null)");
    }
    void OnStep(LadderStep* step) {
        calls.push_back(step ? "OnStep(" + step->sceneObject().name() + ")" : "OnStep(null)");
    }
    void OnPayload(engine::object::Object* payload) {
        calls.push_back(payload ? "OnPayload(" + payload->name() + ")" : "OnPayload(null)");
    }

    // No handler clears this, so it holds every call since the component was made.
    std::vector<std::string> calls;

protected:
    bool receivesFrameSteps() const override { return false; }
};

void registerChannelTestTypes();
