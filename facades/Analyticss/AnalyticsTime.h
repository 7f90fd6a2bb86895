#pragma once

#include "CorvaneTools/core/DesignPatterns/SingletonAutoInitialize.h"
#include "engine/time/WallClock.h"

namespace CorvaneTools::PomelManager::Analyticss {

// The session's play-time clock, created at start-up with the other auto-initialized
// singletons. Every frame it adds the local wall-clock time elapsed since the previous frame,
// at most one second per frame, so time spent suspended in the background does not count.
class AnalyticsTime : public Core::DesignPatterns::SingletonAutoInitialize<AnalyticsTime> {
public:
    CLIMB_REFLECTED(AnalyticsTime);

    // The running instance's play time in seconds (0 when there is none).
    static float SessionPlaytime();

    engine::time::WallClock::LocalTime previousDateTimeNow{};
    // Wall-clock time of the last frame.
    engine::time::WallClock::Duration timeSpan{};
    float sessionPlaytime = 0.0f;

protected:
    void onStart() override;
    void onUpdate() override;
};

} // namespace CorvaneTools::PomelManager::Analyticss
