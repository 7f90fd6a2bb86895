#pragma once

#include "engine/time/WallClock.h"

namespace engine::time {

// A wall clock that stands still until told to move: tests set the date, the time zone
// offset, and advance time by any amount (a long suspension is one call).
class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(UtcTime start = UtcTime{std::chrono::hours(24 * 365 * 56)},
                             std::chrono::seconds offset = std::chrono::seconds(0))
        : now_(start), offset_(offset) {}

    UtcTime utc() const override { return now_; }
    std::chrono::seconds utcOffset(UtcTime) const override { return offset_; }

    void set(UtcTime when) { now_ = when; }
    void setUtcOffset(std::chrono::seconds offset) { offset_ = offset; }
    void advance(Duration by) { now_ += by; }
    void advanceSeconds(double seconds) {
        now_ += std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
    }

private:
    UtcTime now_;
    std::chrono::seconds offset_;
};

} // namespace engine::time
