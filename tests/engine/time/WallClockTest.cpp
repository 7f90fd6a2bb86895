/*
 * Checks that static wall clock reads go to whichever clock is installed, and that a scope object
 * installs a clock for its lifetime and then restores the one before it. Manual clocks make the
 * expected times exact. The last test puts an engine-driven clock on top of a manual one, so the
 * order of construction matters there.
 */
#include "engine/time/WallClock.h"

#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockSource.h"
#include "engine/time/EngineWallClock.h"
#include "engine/time/ManualWallClock.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using engine::time::ManualWallClock;
using engine::time::ScopedWallClock;
using engine::time::WallClock;

TEST(WallClock, InstalledManualClockDrivesUtcAndLocalTime) {
    ManualWallClock clock;
    clock.setUtcOffset(2h);
    ScopedWallClock scope(clock);

    WallClock::UtcTime utcBefore = WallClock::utcNow();
    WallClock::LocalTime localBefore = WallClock::localNow();
    EXPECT_EQ(localBefore.time_since_epoch() - utcBefore.time_since_epoch(), 2h);

    clock.advanceSeconds(29.5);
    EXPECT_DOUBLE_EQ(WallClock::secondsBetween(utcBefore, WallClock::utcNow()), 29.5);
    EXPECT_DOUBLE_EQ(WallClock::secondsBetween(localBefore, WallClock::localNow()), 29.5);

    // A move of the time zone shows in local time only.
    clock.setUtcOffset(1h);
    // Local time gained 29.5 seconds but lost one hour of offset, from 2h to 1h, so the difference
    // is 29.5 - 3600 = -3570.5 seconds.
    EXPECT_DOUBLE_EQ(WallClock::secondsBetween(localBefore, WallClock::localNow()), 29.5 - 3600);
    EXPECT_DOUBLE_EQ(WallClock::secondsBetween(utcBefore, WallClock::utcNow()), 29.5);
}

TEST(WallClock, ScopesNestAndPutTheSystemClockBack) {
    const WallClock* system = &WallClock::current();
    ManualWallClock outer;
    // The 100 hour gap makes the two clocks' readings impossible to confuse.
    ManualWallClock inner(outer.utc() + 100h);
    {
        ScopedWallClock outerScope(outer);
        {
            ScopedWallClock innerScope(inner);
            EXPECT_EQ(WallClock::utcNow(), inner.utc());
        }
        EXPECT_EQ(WallClock::utcNow(), outer.utc());
    }
    EXPECT_EQ(&WallClock::current(), system);
    auto real = std::chrono::system_clock::now();
    // The real clock moves between the two reads, so the comparison allows a few seconds instead
    // of asking for equality.
    EXPECT_LT(std::chrono::abs(WallClock::utcNow() - real), 5s);
}

} // namespace

TEST(EngineWallClock, FollowsTheEngineClockFromTheInstalledClocksTimeAndZone) {
    ManualWallClock base;
    base.setUtcOffset(3h);
    ScopedWallClock baseScope(base);
    engine::runtime::Engine engine(std::make_unique<engine::time::FixedStepClock>(0.25));
    engine.world().scenes().createScene("T");
    const WallClock::UtcTime start = base.utc();
    // Created while the base clock is installed, since it takes its starting time and zone from
    // there. Being declared before its scope, it is also destroyed after the scope has uninstalled
    // it.
    engine::time::EngineWallClock clock;
    ScopedWallClock scope(clock);

    // Eight frames of 0.25 seconds are about 2 seconds of engine time, so the lower bound of 1.5
    // below leaves room and still proves that time moved.
    engine.runFrames(8);
    // The system clock is nowhere involved: the base stands still, the engine moved on.
    EXPECT_DOUBLE_EQ(WallClock::secondsBetween(start, WallClock::utcNow()),
                     engine::time::Time::realtimeSinceStartup());
    EXPECT_GT(engine::time::Time::realtimeSinceStartup(), 1.5);
    EXPECT_EQ(WallClock::localNow().time_since_epoch() - WallClock::utcNow().time_since_epoch(),
              3h);
}
