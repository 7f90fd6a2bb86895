#pragma once

#include "_Game/Scripts/Events/BaseEvent.h"

// Channel with a float.
class FloatEventSO : public BaseEvent<float> {
public:
    CLIMB_REFLECTED(FloatEventSO);
};
