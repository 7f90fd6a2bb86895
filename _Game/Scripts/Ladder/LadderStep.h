#pragma once

#include "engine/core/Component.h"

// One step of the ladder. So far only its identity exists: channels pass steps around; the
// step's own fields and operations come with the ladder gameplay.
class LadderStep : public engine::core::Component {
public:
    CLIMB_REFLECTED(LadderStep);
};
