/*
 * Exercises coroutines that a component starts: when they run, what stops them and how a wait
 * counts game time. Ticker's routines write the frame number into ticks as they get control, so a
 * test starts one, advances frames and compares the list. Where a test must know what still runs,
 * it asks the engine's routines().
 */
#include "../support/EngineFixture.h"
#include "engine/routine/Wait.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine::core;
using namespace engine::object;
using engine::routine::Routine;
using engine::routine::Wait;
using engine::testing::EngineFixture;

namespace {

class Ticker : public Component {
public:
    std::vector<std::uint64_t> ticks;
    bool localsAlive = false;

    Routine countFrames() {
        // Lives in the coroutine's own frame, so its destructor runs when the routine is torn
        // down. The loop below never ends by itself, so localsAlive turning false shows that the
        // routine was stopped and its locals were destroyed.
        struct Alive {
            bool& flag;
            explicit Alive(bool& f) : flag(f) { flag = true; }
            ~Alive() { flag = false; }
        } alive(localsAlive);
        ticks.push_back(engine::time::Time::frameCount());
        for (;;) {
            co_await Wait::nextFrame();
            ticks.push_back(engine::time::Time::frameCount());
        }
    }

    Routine waitGameSeconds(float seconds) {
        co_await Wait::seconds(seconds);
        ticks.push_back(engine::time::Time::frameCount());
    }
};

class ComponentRoutineTest : public EngineFixture {};

TEST_F(ComponentRoutineTest, FirstPartRunsInsideStartAndNextFrameResumesInLaterFrames) {
    auto& ticker = SceneObject::create("t").addComponent<Ticker>();
    ticker.startRoutine(ticker.countFrames());
    EXPECT_EQ(ticker.ticks, (std::vector<std::uint64_t>{0}));
    frames(3);
    EXPECT_EQ(ticker.ticks, (std::vector<std::uint64_t>{0, 1, 2, 3}));
}

TEST_F(ComponentRoutineTest, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
    SceneObject& object = SceneObject::create("t");
    auto& ticker = object.addComponent<Ticker>();
    ticker.startRoutine(ticker.countFrames());
    ticker.setEnabled(false);
    frames(1);
    EXPECT_EQ(ticker.ticks.size(), 2u);
    object.setActive(false);
    // Gone at once, with no frame in between. Switching the object back on does not revive the
    // routine, so ticks stays at 2.
    EXPECT_FALSE(ticker.localsAlive);
    object.setActive(true);
    frames(2);
    EXPECT_EQ(ticker.ticks.size(), 2u);
}

TEST_F(ComponentRoutineTest, DestroyingTheObjectStopsItsRoutinesAtTheEndOfTheFrame) {
    SceneObject& object = SceneObject::create("t");
    auto& ticker = object.addComponent<Ticker>();
    ticker.startRoutine(ticker.countFrames());
    world().destroy(object);
    // Destruction waits for the end of the frame, so the routine still counts as running here.
    EXPECT_TRUE(engine_.routines().runningCount() == 1);
    frames(1);
    EXPECT_EQ(engine_.routines().runningCount(), 0u);
}

TEST_F(ComponentRoutineTest, StartingOnInactiveObjectIsRefusedWithAnError) {
    engine::log::ScopedLogCapture capture;
    SceneObject& object = SceneObject::create("t");
    auto& ticker = object.addComponent<Ticker>();
    object.setActive(false);
    auto handle = ticker.startRoutine(ticker.countFrames());
    EXPECT_FALSE(engine_.routines().isRunning(handle));
    EXPECT_TRUE(ticker.ticks.empty());
    ASSERT_EQ(capture.entries().size(), 1u);
}

TEST_F(ComponentRoutineTest, GameSecondsFollowTheTimeScale) {
    struct Case {
        float scale;
        float seconds;
        std::uint64_t resumeFrame;
    };
    // 0.1 s frames: started in frame 0, a 0.25 s wait ends in frame 3; at half speed in frame 5.
    for (Case c : {Case{1.0f, 0.25f, 3}, Case{0.5f, 0.25f, 5}, Case{1.0f, 0.0f, 1}}) {
        engine::time::Time::setTimeScale(c.scale);
        auto& ticker = SceneObject::create("t").addComponent<Ticker>();
        // The cases share one engine whose frame count goes on: the second starts in frame 8 and
        // resumes in 13, so the difference is compared. At half speed a frame adds 0.05 s, and
        // five of them reach 0.25 s; a wait of 0 still resumes one frame later.
        std::uint64_t start = engine::time::Time::frameCount();
        ticker.startRoutine(ticker.waitGameSeconds(c.seconds));
        frames(8);
        ASSERT_EQ(ticker.ticks.size(), 1u);
        EXPECT_EQ(ticker.ticks[0] - start, c.resumeFrame) << "scale " << c.scale;
    }
}

} // namespace
