#pragma once

#include "_Game/Scripts/Events/BaseEventListener.h"
#include "_Game/Scripts/Events/IntEventSO.h"

// Listener of a IntEventSO channel.
class IntEventListener : public BaseEventListener<int> {
public:
    CLIMB_REFLECTED(IntEventListener);
};
