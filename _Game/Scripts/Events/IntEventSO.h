#pragma once

#include "_Game/Scripts/Events/BaseEvent.h"

// Channel with an int.
class IntEventSO : public BaseEvent<int> {
public:
    CLIMB_REFLECTED(IntEventSO);
};
