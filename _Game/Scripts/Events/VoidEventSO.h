#pragma once

#include "_Game/Scripts/Events/BaseEvent.h"
#include "engine/object/Object.h"

// Channel with no payload: raised with a null object.
class VoidEventSO : public BaseEvent<engine::object::Object*> {
public:
    CLIMB_REFLECTED(VoidEventSO);

    // Same walk as every channel: the listener subscribed last hears it first.
    void Raise(engine::object::Object* value) override;
    // Raises with the null payload.
    void Raise() { Raise(nullptr); }
};
