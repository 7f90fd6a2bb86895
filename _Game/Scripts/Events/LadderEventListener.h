#pragma once

#include "_Game/Scripts/Events/BaseEventListener.h"
#include "_Game/Scripts/Events/LadderEventSO.h"

// Listener of a LadderEventSO channel.
class LadderEventListener : public BaseEventListener<LadderStep*> {
public:
    CLIMB_REFLECTED(LadderEventListener);
};
