#pragma once

#include "_Game/Scripts/Events/BaseEvent.h"

// Channel with a bool.
class BoolEventSO : public BaseEvent<bool> {
public:
    CLIMB_REFLECTED(BoolEventSO);
};
