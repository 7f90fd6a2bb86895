/*
 * Checks the easing curves against a table with one row per curve, holding its value at half time.
 * The table tests rely on the rows following the enum's order. Further tests sample the curves for
 * properties a few fixed points would miss: clamping, continuity and the symmetry within a family.
 * The rest covers the optional overshoot argument and the names.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine::tween {
namespace {

struct EaseCase {
    Ease ease;
    float atHalf;
};

// Values at t = 0.5 worked out by hand from each curve's definition.
constexpr EaseCase kEaseCases[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 0.29289322f}, // 1 - cos(pi/4)
    {Ease::OutSine, 0.70710678f},
    {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},
    {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},
    {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},
    {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},
    {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f}, // 2^-5
    {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 0.13397460f}, // 1 - sqrt(3)/2
    {Ease::OutCirc, 0.86602540f},
    {Ease::InOutCirc, 0.5f},
    {Ease::InBack, -0.08769750f}, // 2.70158/8 - 1.70158/4
    {Ease::OutBack, 1.08769750f},
    {Ease::InOutBack, 0.5f},
    {Ease::InElastic, -0.015625f}, // -2^-5 * sin(-5.75 * 2pi/3)
    {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f},
    {Ease::InBounce, 0.234375f},
    {Ease::OutBounce, 0.765625f}, // second hop: 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75
    {Ease::InOutBounce, 0.5f},
};

static_assert(std::size(kEaseCases) == kEaseCount, "every ease needs a row");

// The size check alone would accept a duplicated or swapped row; comparing each row with its index
// rules that out.
TEST(EaseTest, TableCoversEveryEaseInOrder) {
    for (int i = 0; i < kEaseCount; ++i) {
        EXPECT_EQ(static_cast<int>(kEaseCases[i].ease), i) << easeName(kEaseCases[i].ease);
    }
}

TEST(EaseTest, EndsAreExactAndMiddleMatchesDefinition) {
    for (const EaseCase& c : kEaseCases) {
        SCOPED_TRACE(std::string(easeName(c.ease)));
        // The ends are compared exactly, because a tween has to land on its target and not merely
        // near it. The middle allows for rounding.
        EXPECT_EQ(evaluateEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(evaluateEase(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(evaluateEase(c.ease, 0.5f), c.atHalf, 1e-5f);
    }
}

TEST(EaseTest, TimeOutsideUnitRangeClampsToTheEnds) {
    for (const EaseCase& c : kEaseCases) {
        SCOPED_TRACE(std::string(easeName(c.ease)));
        EXPECT_EQ(evaluateEase(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(evaluateEase(c.ease, 2.0f), 1.0f);
        // NaN fails every ordered comparison, so it could slip through a plain clamp; the expected
        // result is the start of the curve.
        EXPECT_EQ(evaluateEase(c.ease, std::nanf("")), 0.0f);
    }
}

// A misplaced branch boundary in a piecewise curve shows up as a jump.
TEST(EaseTest, EveryEaseIsContinuousIncludingNearTheEnds) {
    constexpr int kSamples = 20000; // fine enough for the infinite slopes of Circ
    for (const EaseCase& c : kEaseCases) {
        SCOPED_TRACE(std::string(easeName(c.ease)));
        float previous = evaluateEase(c.ease, 0.0f);
        for (int i = 1; i <= kSamples; ++i) {
            const float value = evaluateEase(c.ease, static_cast<float>(i) / kSamples);
            // The steepest legitimate step is at the end of a Circ curve, about sqrt(2 / 20000) =
            // 0.01. With 5000 samples it would be 0.02 and fail, so the limit and the sample count
            // belong together.
            EXPECT_LT(std::fabs(value - previous), 0.015f) << "at sample " << i;
            previous = value;
        }
    }
}

// Out(t) = 1 - In(1 - t) and InOut is point-symmetric about (0.5, 0.5), for every family.
TEST(EaseTest, OutMirrorsInAndInOutIsSymmetric) {
    // Linear has no mirrored partner and is skipped. The stride of 3 needs the enum to keep each
    // family together as In, Out, InOut.
    for (int family = static_cast<int>(Ease::InSine); family < kEaseCount; family += 3) {
        const auto in = static_cast<Ease>(family);
        const auto out = static_cast<Ease>(family + 1);
        const auto inOut = static_cast<Ease>(family + 2);
        SCOPED_TRACE(std::string(easeName(in)));
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            EXPECT_NEAR(evaluateEase(out, t), 1.0f - evaluateEase(in, 1.0f - t), 2e-5f) << t;
            EXPECT_NEAR(evaluateEase(inOut, 1.0f - t), 1.0f - evaluateEase(inOut, t), 2e-5f) << t;
        }
    }
}

// The default curve peaks near t = 0.58, well inside the sampled range, so steps of 0.01 come
// close enough to the true maximum.
TEST(EaseTest, OutBackOvershootsNearTheMiddleByTheGivenAmount) {
    float peak = 0.0f;
    for (float t = 0.3f; t <= 0.8f; t += 0.01f) {
        peak = std::max(peak, evaluateEase(Ease::OutBack, t));
    }
    EXPECT_GT(peak, 1.09f); // the default overshoot peaks about 10% past the end
    EXPECT_LT(peak, 1.11f);

    EXPECT_NEAR(evaluateEase(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f); // no overshoot: cubic
    // An overshoot of 3 gives 1.25 here against about 1.088 by default. InBack dips below zero
    // instead, to about -0.162 against -0.080, hence the reversed comparison.
    EXPECT_GT(evaluateEase(Ease::OutBack, 0.5f, 3.0f), evaluateEase(Ease::OutBack, 0.5f));
    EXPECT_LT(evaluateEase(Ease::InBack, 0.3f, 3.0f), evaluateEase(Ease::InBack, 0.3f));
    // The overshoot shapes the way there but must not move the end point.
    EXPECT_EQ(evaluateEase(Ease::OutBack, 1.0f, 3.0f), 1.0f);
}

TEST(EaseTest, NamesRoundTripAndUnknownIsMarked) {
    EXPECT_EQ(easeName(Ease::InOutBounce), "InOutBounce");
    EXPECT_EQ(easeName(Ease::Linear), "Linear");
    // 200 is beyond the 31 curves, so there is no name to return.
    EXPECT_EQ(easeName(static_cast<Ease>(200)), "?");
}

} // namespace
} // namespace engine::tween
