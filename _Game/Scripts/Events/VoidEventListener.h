#pragma once

#include "_Game/Scripts/Events/BaseEventListener.h"
#include "_Game/Scripts/Events/VoidEventSO.h"

// Listener of a VoidEventSO channel.
class VoidEventListener : public BaseEventListener<engine::object::Object*> {
public:
    CLIMB_REFLECTED(VoidEventListener);
};
