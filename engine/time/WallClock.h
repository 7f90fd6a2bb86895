#pragma once

#include <chrono>

namespace engine::time {

// Calendar time, for code that paces itself by the date rather than by frames (advert pacing,
// session reports, play-time clocks). Game code reads the installed clock through the static
// calls; tests install a ManualWallClock to move time at will.
class WallClock {
public:
    using Duration = std::chrono::system_clock::duration;
    using UtcTime = std::chrono::system_clock::time_point;
    using LocalTime = std::chrono::local_time<Duration>;

    virtual ~WallClock() = default;

    virtual UtcTime utc() const = 0;
    // The local time zone's offset from UTC at `when`.
    virtual std::chrono::seconds utcOffset(UtcTime when) const = 0;

    // The installed clock (the system clock unless one was installed).
    static const WallClock& current();
    // Installs `clock` (not owned; nullptr puts the system clock back).
    static void install(const WallClock* clock);

    static UtcTime utcNow() { return current().utc(); }
    static LocalTime localNow();
    // Seconds, with fraction, from `from` to `to`.
    static double secondsBetween(UtcTime from, UtcTime to);
    static double secondsBetween(LocalTime from, LocalTime to);
};

// Installs a clock for the lifetime of the object, putting the previous one back afterwards.
class ScopedWallClock {
public:
    explicit ScopedWallClock(const WallClock& clock);
    ~ScopedWallClock();
    ScopedWallClock(const ScopedWallClock&) = delete;
    ScopedWallClock& operator=(const ScopedWallClock&) = delete;

private:
    const WallClock* previous_;
};

} // namespace engine::time
