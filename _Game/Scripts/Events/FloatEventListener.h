#pragma once

#include "_Game/Scripts/Events/BaseEventListener.h"
#include "_Game/Scripts/Events/FloatEventSO.h"

// Listener of a FloatEventSO channel.
class FloatEventListener : public BaseEventListener<float> {
public:
    CLIMB_REFLECTED(FloatEventListener);
};
