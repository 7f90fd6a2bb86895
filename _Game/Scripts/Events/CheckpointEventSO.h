#pragma once

#include "_Game/Scripts/Checkpoints/CheckPoint.h"
#include "_Game/Scripts/Events/BaseEvent.h"

// Channel with a checkpoint gate.
class CheckpointEventSO : public BaseEvent<CheckPoint*> {
public:
    CLIMB_REFLECTED(CheckpointEventSO);
};
