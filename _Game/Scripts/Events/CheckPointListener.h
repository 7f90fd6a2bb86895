#pragma once

#include "_Game/Scripts/Events/BaseEventListener.h"
#include "_Game/Scripts/Events/CheckpointEventSO.h"

// Listener of a CheckpointEventSO channel.
class CheckPointListener : public BaseEventListener<CheckPoint*> {
public:
    CLIMB_REFLECTED(CheckPointListener);
};
