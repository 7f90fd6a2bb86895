#pragma once

#include "engine/core/Component.h"

// A checkpoint gate. So far only its identity exists: channels pass gates around; the gate's
// own fields and operations come with the checkpoint gameplay.
class CheckPoint : public engine::core::Component {
public:
    CLIMB_REFLECTED(CheckPoint);
};
