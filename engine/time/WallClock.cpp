/*
 * Answers calendar-time queries through a single pointer, which starts at a system clock object
 * and is never null, because install() swaps null for that object. localNow() combines two virtual
 * calls on whichever clock is in force. Nested ScopedWallClock objects must end in reverse order
 * of creation, since each one puts back the clock it found.
 */
#include "engine/time/WallClock.h"

#include <ctime>

namespace engine::time {
namespace {

class SystemWallClock final : public WallClock {
public:
    UtcTime utc() const override { return std::chrono::system_clock::now(); }

    std::chrono::seconds utcOffset(UtcTime when) const override {
        std::time_t seconds = std::chrono::system_clock::to_time_t(when);
        std::tm local{};
        localtime_r(&seconds, &local);
        return std::chrono::seconds(local.tm_gmtoff);
    }
};

const SystemWallClock kSystemClock;
const WallClock* installed = &kSystemClock;

} // namespace

const WallClock& WallClock::current() {
    return *installed;
}

void WallClock::install(const WallClock* clock) {
    installed = clock != nullptr ? clock : &kSystemClock;
}

WallClock::LocalTime WallClock::localNow() {
    const WallClock& clock = current();
    // One reading serves both the time and its offset, so the two agree even around a
    // daylight-saving change.
    UtcTime now = clock.utc();
    return LocalTime{now.time_since_epoch() + clock.utcOffset(now)};
}

double WallClock::secondsBetween(UtcTime from, UtcTime to) {
    return std::chrono::duration<double>(to - from).count();
}

double WallClock::secondsBetween(LocalTime from, LocalTime to) {
    return std::chrono::duration<double>(to - from).count();
}

ScopedWallClock::ScopedWallClock(const WallClock& clock) : previous_(&WallClock::current()) {
    WallClock::install(&clock);
}

ScopedWallClock::~ScopedWallClock() {
    WallClock::install(previous_);
}

} // namespace engine::time
