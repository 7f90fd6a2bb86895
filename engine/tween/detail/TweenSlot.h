#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/InplaceFunction.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenHandle.h"

#include <cstdint>

namespace engine::tween::detail {

inline constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;

using Callback = InplaceFunction<void(), 48>;
// Writes the current value, flattened, into four floats.
using Getter = InplaceFunction<void(float*), 48>;
// Receives the flattened ends of the current loop and the eased progress between them.
using Setter = InplaceFunction<void(const float*, const float*, float), 48>;
using EaseFunction = InplaceFunction<float(float), 48>;

// Where a tween owned by a sequence stands relative to the sequence's playhead.
enum class ChildPhase : std::uint8_t {
    Before, // playhead has not reached it (or went back before it)
    Inside, // somewhere in its span
    Done,   // played to its end going forward; its completion has fired
};

// One tween (or delayed call, or sequence callback). Lives in a SlotPool and never moves.
struct TweenSlot {
    // Bookkeeping.
    std::uint32_t generation = 1;
    std::uint32_t activePos = kNoIndex; // position in the manager's active list
    std::uint32_t sequence = kNoIndex;  // owning sequence slot
    std::uint32_t prevSibling = kNoIndex;
    std::uint32_t nextSibling = kNoIndex;
    std::uint32_t stamp = 0; // last sequence drive that visited this child
    std::uint64_t serial = 0;
    std::uint16_t busy = 0; // nested operations running on this slot
    bool alive = false;
    bool releasePending = false;

    // Playback.
    bool started = false; // start value has been read
    bool paused = false;
    bool realTime = false;
    bool completing = false; // completion callbacks are running
    bool isFrom = false;     // `start` holds the given from-value; `end` is read at start
    bool incremental = true; // whether the value type supports Incremental loops
    std::uint8_t components = 0;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    ChildPhase phase = ChildPhase::Before;
    float overshoot = kDefaultOvershoot;
    float delay = 0.0f;
    float delayLeft = 0.0f;
    float duration = 0.0f;
    float position = 0.0f; // time into the current loop
    int loops = 1;
    std::uint32_t completedLoops = 0;
    float sequenceStart = 0.0f;
    TargetId target = kNoTarget;
    float start[4] = {};
    float end[4] = {};

    // Ordered by how often a pass touches them.
    Setter setter;
    Callback onUpdate;
    EaseFunction customEase;
    Getter getter;
    Callback onStepComplete;
    Callback onComplete;
    Callback onKill;
};

} // namespace engine::tween::detail
