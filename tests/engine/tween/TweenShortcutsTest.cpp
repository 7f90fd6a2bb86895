/*
 * Checks the tween shortcuts against real scene objects: moving, scaling and fading them, and
 * stopping tweens by target. Each test starts tweens through Tweens, which feeds the manager that
 * the fixture exposes as engine_.tweens(), then advances time with frames() and reads the
 * component back. End values are compared exactly, so the last step of a tween must land on its
 * end value. The later tests cover tweens whose object is destroyed and which tweens a kill by
 * object reaches.
 */
#include "../support/EngineFixture.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

using namespace engine::core;
using namespace engine::object;
using engine::math::Color;
using engine::math::Vector3;
using engine::testing::EngineFixture;
using engine::tween::Axis;
using engine::tween::Tweens;

namespace {

// Stand-ins with the two alpha shapes the shortcuts accept.
class Label : public Component {
public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

private:
    Color color_ = Color::white;
};
class Group : public Component {
public:
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }

private:
    float alpha_ = 1.0f;
};

class TweenShortcutsTest : public EngineFixture {};

TEST_F(TweenShortcutsTest, MoveScaleAndAxisReachTheirEndsOnTheFrameClock) {
    Transform& t = SceneObject::create("t").transform();
    Tweens::move(t, {1, 2, 3}, 0.5f);
    Tweens::scale(t, {2, 2, 2}, 1.0f);
    // Five frames must finish the 0.5 s move but not the 1 s scale, so a frame has to last at
    // least 0.1 s and less than 0.2 s.
    frames(5);
    EXPECT_EQ(t.position(), (Vector3{1, 2, 3}));
    EXPECT_LT(t.localScale().x, 2.0f);
    frames(5);
    EXPECT_EQ(t.localScale(), (Vector3{2, 2, 2}));
    Tweens::moveAxis(t, Axis::Y, 10.0f, 0.1f);
    frames(1);
    // Only Y may change here: X and Z keep the 1 and 3 left by the finished move.
    EXPECT_EQ(t.position(), (Vector3{1, 10, 3}));
}

TEST_F(TweenShortcutsTest, FadesTouchOnlyAlpha) {
    SceneObject& object = SceneObject::create("ui");
    auto& label = object.addComponent<Label>();
    auto& group = object.addComponent<Group>();
    Tweens::fade(label, 0.0f, 0.2f);
    Tweens::fade(group, 0.25f, 0.2f);
    frames(2);
    EXPECT_EQ(label.color(), (Color{1, 1, 1, 0}));
    EXPECT_EQ(group.alpha(), 0.25f);
}

TEST_F(TweenShortcutsTest, TweensOfADestroyedObjectStopAndCanBeKilledByTarget) {
    SceneObject& object = SceneObject::create("t");
    Transform& t = object.transform();
    int completions = 0;
    Tweens::move(t, {5, 0, 0}, 1.0f).onComplete([&] { ++completions; });
    frames(1);
    world().destroy(object);
    // This runs well past the 1 s duration, so a completion would have fired by now if the tween
    // had outlived its object.
    frames(20);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(engine_.tweens().stats().liveTweens, 0u);

    Transform& other = SceneObject::create("o").transform();
    Tweens::move(other, {5, 0, 0}, 1.0f).onComplete([&] { ++completions; });
    EXPECT_EQ(Tweens::killTweensOf(other, true), 1u);
    // The counter is shared with the destroyed object's tween and was still 0, so this 1 comes
    // from the forced completion alone; no frame has run since the second tween started.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(other.position(), (Vector3{5, 0, 0}));
}

// Forcing a tween to its end after its object was destroyed must not reach the freed object:
// the tween ends as it does when its target dies during a pass, without callbacks.
TEST_F(TweenShortcutsTest, ForcedCompletionAfterTheObjectWasDestroyedLeavesItAlone) {
    using Force =
        void (*)(engine::tween::TweenManager&, engine::tween::TweenHandle, engine::tween::TargetId);
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, which is what lets them convert to this plain
        // function pointer.
        Force force;
    };
    const Case cases[] = {
        {"complete",
         [](auto& m, auto h, auto) {
             m.complete(h);
         }},
        {"kill with complete",
         [](auto& m, auto h, auto) {
             m.kill(h, true);
         }},
        {"kill all with complete",
         [](auto& m, auto, auto) {
             m.killAll(true);
         }},
        {"kill target with complete",
         [](auto& m, auto, auto id) {
             m.killTarget(id, true);
         }},
    };
    for (const Case& c : cases) {
        SceneObject& object = SceneObject::create("t");
        // The id is taken while the transform still exists, since the last case has to kill by
        // target after the object is gone.
        const engine::tween::TargetId target = Tweens::targetOf(object.transform());
        int callbacks = 0;
        const engine::tween::TweenHandle h = Tweens::move(object.transform(), {5, 0, 0}, 1.0f)
                                                 .onComplete([&] { ++callbacks; })
                                                 .onKill([&] { ++callbacks; });
        world().destroy(object);
        frames(1);
        c.force(engine_.tweens(), h, target);
        EXPECT_FALSE(engine_.tweens().isActive(h)) << c.name;
        EXPECT_EQ(callbacks, 0) << c.name;
    }
}

// The object form reaches what the shortcuts animate on the object: its transform and its
// other components, besides tweens aimed at the object itself.
TEST_F(TweenShortcutsTest, KillTweensOfASceneObjectReachesTweensOfItsComponents) {
    SceneObject& object = SceneObject::create("ui");
    auto& label = object.addComponent<Label>();
    Transform& other = SceneObject::create("other").transform();
    Tweens::move(object.transform(), {5, 0, 0}, 1.0f);
    Tweens::fade(label, 0.0f, 1.0f);
    int calls = 0;
    Tweens::manager().delayedCall(1.0f, [&] { ++calls; }).target(Tweens::targetOf(object));
    const engine::tween::TweenHandle untouched = Tweens::move(other, {1, 0, 0}, 1.0f);
    // One frame is well short of the 1 s durations, so the tweens are still live when the kill
    // comes.
    frames(1);

    // The three are the move on the transform, the fade on the label and the delayed call aimed at
    // the object.
    EXPECT_EQ(Tweens::killTweensOf(object, true), 3u);
    EXPECT_EQ(object.transform().position(), (Vector3{5, 0, 0}));
    EXPECT_EQ(label.color().a, 0.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(engine_.tweens().isActive(untouched));
    EXPECT_EQ(Tweens::killTweensOf(object), 0u);
}

} // namespace
