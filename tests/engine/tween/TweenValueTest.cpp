/*
 * Checks that to works for vectors, colors and quaternions as it does for floats: each component
 * is blended, loops add up where the type allows it, and the end is reached exactly. tweenValue
 * builds the getter and setter for a local variable, and the tests sample it at half time and at
 * the end.
 */
#include "TweenTestSupport.h"

namespace engine::tween::testing {
namespace {

using math::Color;
using math::Quaternion;
using math::Vector2;
using math::Vector3;
using math::Vector4;

using TweenValueTest = TweenTest;

// The callables keep a reference to value, so it must outlive the tween. The returned builder
// allows further settings to be chained.
template <class T>
TweenBuilder<T> tweenValue(TweenManager& tweens, T& value, const T& end, float duration = 1.0f) {
    return tweens.to<T>([&value] { return value; }, [&value](const T& v) { value = v; }, end,
                        duration);
}

TEST_F(TweenValueTest, VectorAndColorTweensMoveEveryComponentAndLandExactly) {
    Vector2 v2{1.0f, 1.0f};
    Vector3 v3{0.0f, -2.0f, 4.0f};
    Vector4 v4{};
    Color color{1.0f, 0.0f, 0.0f, 1.0f};
    tweenValue(tweens, v2, Vector2{3.0f, -1.0f});
    tweenValue(tweens, v3, Vector3{10.0f, 2.0f, 0.0f});
    tweenValue(tweens, v4, Vector4{4.0f, 8.0f, 12.0f, 16.0f});
    tweenValue(tweens, color, Color{0.0f, 0.0f, 1.0f, 0.0f});
    step(5);
    // Each component is at its own midpoint, whether it rises or falls: 1 to 3 gives 2, and 1 to
    // -1 gives 0.
    EXPECT_TRUE(approximatelyEqual(v2, Vector2{2.0f, 0.0f}, 1e-4f));
    EXPECT_TRUE(approximatelyEqual(v3, Vector3{5.0f, 0.0f, 2.0f}, 1e-4f));
    EXPECT_TRUE(approximatelyEqual(v4, Vector4{2.0f, 4.0f, 6.0f, 8.0f}, 1e-4f));
    EXPECT_TRUE(approximatelyEqual(color, Color{0.5f, 0.0f, 0.5f, 0.5f}, 1e-4f));
    step(5);
    EXPECT_EQ(v3, (Vector3{10.0f, 2.0f, 0.0f}));
    EXPECT_EQ(color, (Color{0.0f, 0.0f, 1.0f, 0.0f}));
}

// Each loop adds the change (1, 1, 0). After 2.5 loops that is 2.5 in x and y on top of the start.
TEST_F(TweenValueTest, IncrementalVectorLoopsKeepAddingTheChange) {
    Vector3 v{1.0f, 0.0f, 0.0f};
    tweenValue(tweens, v, Vector3{2.0f, 1.0f, 0.0f}).loops(3, LoopType::Incremental);
    step(25);
    EXPECT_TRUE(approximatelyEqual(v, Vector3{3.5f, 2.5f, 0.0f}, 1e-4f));
    step(5);
    EXPECT_TRUE(approximatelyEqual(v, Vector3{4.0f, 3.0f, 0.0f}, 1e-5f));
}

TEST_F(TweenValueTest, QuaternionTweensTurnAlongTheShortestArc) {
    Quaternion q = Quaternion::identity;
    const Quaternion end = Quaternion::angleAxis(90.0f, Vector3{0.0f, 1.0f, 0.0f});
    tweenValue(tweens, q, end).loops(2, LoopType::Incremental); // behaves as Restart
    step(5);
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity, q), 45.0f, 1e-2f);
    // Being 45 degrees from both ends of a 90 degree turn places q on the short arc between them.
    EXPECT_NEAR(Quaternion::angle(q, end), 45.0f, 1e-2f);
    step(10);
    // Halfway through the second loop. Adding up the turns would give 135 degrees here.
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity, q), 45.0f, 1e-2f);
    step(5);
    EXPECT_EQ(q, end);
}

TEST_F(TweenValueTest, ShortcutsAreThinWrappersOverTo) {
    // The shape of shortcut the core adds on top, e.g. moving a position.
    struct Body {
        Vector3 position;
    } body;
    // Returning the builder is what lets callers add an ease or a target to their own shortcut.
    const auto moveTo = [this](Body& b, const Vector3& end, float duration) {
        return tweens.to<Vector3>([&b] { return b.position; },
                                  [&b](const Vector3& v) { b.position = v; }, end, duration);
    };
    moveTo(body, Vector3{0.0f, 4.0f, 0.0f}, 0.5f).ease(Ease::InQuad).target(3);
    step(5);
    EXPECT_EQ(body.position, (Vector3{0.0f, 4.0f, 0.0f}));
}

} // namespace
} // namespace engine::tween::testing
