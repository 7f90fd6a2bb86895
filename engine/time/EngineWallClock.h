#pragma once

#include "engine/time/WallClock.h"

namespace engine::time {

// Calendar time that advances with the running engine's clock source instead of the system's:
// a run at a fixed frame step (headless, screenshots) then paces its adverts and dates its
// events by the time it simulates, not by how fast the machine plays it. It starts at the
// installed clock's time of construction and keeps that clock's time zone. Only read it while
// an engine runs.
class EngineWallClock final : public WallClock {
public:
    EngineWallClock();

    UtcTime utc() const override;
    std::chrono::seconds utcOffset(UtcTime when) const override;

private:
    const WallClock& base_;
    UtcTime start_;
};

} // namespace engine::time
