/*
 * Runs the Tweens shortcuts on real scene objects, using the engine's own tween manager and frame
 * clock. The frame counts fit frames of 0.1 s, so a 0.5 s move is done after 5 frames. Targets
 * come from the object passed in, which is how destroying it ends its tweens and killTweensOf
 * finds them.
 */
#include "../support/EngineFixture.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

using namespace engine::core;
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
    // A fade has to write the whole color back, so the other channels must come through unchanged.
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
    frames(5);
    EXPECT_EQ(t.position(), (Vector3{1, 2, 3}));
    EXPECT_LT(t.localScale().x, 2.0f);
    frames(5);
    EXPECT_EQ(t.localScale(), (Vector3{2, 2, 2}));
    Tweens::moveAxis(t, Axis::Y, 10.0f, 0.1f);
    frames(1);
    // x and z keep the values left by the earlier move.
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
    // Twice the tween's duration, so a tween that had survived would have completed by now.
    frames(20);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(engine_.tweens().stats().liveTweens, 0u);

    Transform& other = SceneObject::create("o").transform();
    Tweens::move(other, {5, 0, 0}, 1.0f).onComplete([&] { ++completions; });
    // No frame has run since the tween was created, so the final position comes from the
    // completing kill alone.
    EXPECT_EQ(Tweens::killTweensOf(other, true), 1u);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(other.position(), (Vector3{5, 0, 0}));
}

} // namespace
