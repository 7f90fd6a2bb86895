#pragma once

#include "_Game/Scripts/Events/BaseEvent.h"
#include "_Game/Scripts/Ladder/LadderStep.h"

// Channel with a ladder step.
class LadderEventSO : public BaseEvent<LadderStep*> {
public:
    CLIMB_REFLECTED(LadderEventSO);

    // Same walk as every channel: the listener subscribed last hears it first.
    void Raise(LadderStep* value) override;
};
