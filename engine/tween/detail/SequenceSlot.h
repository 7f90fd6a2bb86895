#pragma once

#include "engine/tween/LoopType.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/detail/TweenSlot.h"

#include <cstdint>

namespace engine::tween::detail {

// One sequence: a timeline of child tweens linked in order of their start times.
struct SequenceSlot {
    std::uint32_t generation = 1;
    std::uint32_t activePos = kNoIndex;
    std::uint32_t firstChild = kNoIndex;
    std::uint32_t lastChild = kNoIndex;
    std::uint32_t childVersion = 0; // bumped whenever the child list changes
    std::uint64_t serial = 0;
    std::uint16_t busy = 0;
    bool alive = false;
    bool releasePending = false;

    bool started = false;
    bool paused = false;
    bool realTime = false;
    bool completing = false;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    std::uint32_t completedLoops = 0;
    float delay = 0.0f;
    float delayLeft = 0.0f;
    float duration = 0.0f; // one loop
    float position = 0.0f; // time into the current loop
    float lastAppendStart = 0.0f;
    TargetId target = kNoTarget;

    Callback onUpdate;
    Callback onStepComplete;
    Callback onComplete;
    Callback onKill;
};

} // namespace engine::tween::detail
