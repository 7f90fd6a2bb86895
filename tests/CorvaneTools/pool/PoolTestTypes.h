#pragma once

#include "engine/core/Component.h"

// A registered component the pool tests put on their templates; counts its lifecycle steps.
struct PooledThing : engine::core::Component {
    CLIMB_REFLECTED(PooledThing);

    int label = 0;
    int created = 0;
    int enabledCount = 0;
    int disabledCount = 0;

protected:
    bool receivesFrameSteps() const override { return false; }
    void onCreate() override { ++created; }
    void onEnable() override { ++enabledCount; }
    void onDisable() override { ++disabledCount; }
};

void registerPoolTestTypes();
