#pragma once

#include "_Game/Scripts/Events/BaseEventListener.h"
#include "_Game/Scripts/Events/BoolEventSO.h"

// Listener of a BoolEventSO channel.
class BoolEventListener : public BaseEventListener<bool> {
public:
    CLIMB_REFLECTED(BoolEventListener);
};
