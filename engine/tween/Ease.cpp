/*
 * Computes easing curves from closed formulas, with no state kept between calls. evaluateEase()
 * settles both ends itself and hands the rest to evaluateInterior(), which picks a helper by enum
 * value, so the helpers may assume 0 < t < 1. Each Out curve is its In curve mirrored as 1 - in(1
 * - t), and each InOut curve joins an accelerating half to a decelerating one at (0.5, 0.5).
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace engine::tween {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
// Elastic: a sine of period 0.3 (In/Out) or 0.45 (InOut) under an exponential envelope.
constexpr float kElasticFrequency = 2.0f * kPi / 3.0f;
constexpr float kInOutElasticFrequency = 2.0f * kPi / 4.5f;
// InOutBack scales the overshoot so each half overshoots by about as much as OutBack does.
constexpr float kInOutBackScale = 1.525f;

// Needs n >= 1: the product starts at t itself, so n = 3 multiplies twice.
float power(float t, int n) {
    float result = t;
    for (int i = 1; i < n; ++i) {
        result *= t;
    }
    return result;
}

float inPower(float t, int n) {
    return power(t, n);
}
float outPower(float t, int n) {
    return 1.0f - power(1.0f - t, n);
}
float inOutPower(float t, int n) {
    // The factor 2^(n-1) makes the halves meet: for n = 3 at t = 0.5 the first gives 4 * 0.125 =
    // 0.5 and the second 1 - 1 * 0.5 = 0.5.
    return t < 0.5f ? power(2.0f, n - 1) * power(t, n) : 1.0f - power(2.0f - 2.0f * t, n) * 0.5f;
}

// Negative while t < s / (s + 1), about 0.63 for the default overshoot, which is the pull-back; at
// t = 1 the bracket is 1 whatever s is.
float inBack(float t, float s) {
    return t * t * ((s + 1.0f) * t - s);
}
float outBack(float t, float s) {
    const float u = t - 1.0f;
    return 1.0f + u * u * ((s + 1.0f) * u + s);
}
float inOutBack(float t, float s) {
    const float k = s * kInOutBackScale;
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((k + 1.0f) * u - k) * 0.5f;
    }
    const float u = 2.0f * t - 2.0f;
    return (u * u * ((k + 1.0f) * u + k) + 2.0f) * 0.5f;
}

// Four parabolic hops of decreasing height landing at 1.
float outBounce(float t) {
    // kScale is kSpan squared, so the first arc reaches exactly 1 at t = 1 / 2.75.
    constexpr float kScale = 7.5625f;
    constexpr float kSpan = 2.75f;
    if (t < 1.0f / kSpan) {
        return kScale * t * t;
    }
    if (t < 2.0f / kSpan) {
        // Re-centres t on the middle of the hop. At either edge the distance is 0.5 / 2.75, which
        // gives 0.25 + 0.75 = 1, so neighbouring hops join without a jump; the later hops follow
        // the same pattern.
        t -= 1.5f / kSpan;
        return kScale * t * t + 0.75f;
    }
    if (t < 2.5f / kSpan) {
        t -= 2.25f / kSpan;
        return kScale * t * t + 0.9375f;
    }
    t -= 2.625f / kSpan;
    return kScale * t * t + 0.984375f;
}

float inElastic(float t) {
    // At t = 1 the sine's argument is -0.75 * 2 * pi / 3 = -pi / 2, so the result is 1. Near t = 0
    // the envelope is still about 0.001, not 0.
    return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElasticFrequency);
}
float outElastic(float t) {
    return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElasticFrequency) + 1.0f;
}
float inOutElastic(float t) {
    const float wave = std::sin((20.0f * t - 11.125f) * kInOutElasticFrequency);
    return t < 0.5f ? -std::exp2(20.0f * t - 10.0f) * wave * 0.5f
                    : std::exp2(-20.0f * t + 10.0f) * wave * 0.5f + 1.0f;
}

float inCirc(float t) {
    // The root needs t within [-1, 1]; beyond that it would be NaN.
    return 1.0f - std::sqrt(1.0f - t * t);
}
float outCirc(float t) {
    const float u = t - 1.0f;
    return std::sqrt(1.0f - u * u);
}
float inOutCirc(float t) {
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return (1.0f - std::sqrt(1.0f - u * u)) * 0.5f;
    }
    const float u = 2.0f - 2.0f * t;
    return (std::sqrt(1.0f - u * u) + 1.0f) * 0.5f;
}

float inExpo(float t) {
    return std::exp2(10.0f * t - 10.0f);
}
float outExpo(float t) {
    return 1.0f - std::exp2(-10.0f * t);
}
float inOutExpo(float t) {
    return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f
                    : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
}

// Evaluates strictly inside (0, 1); the caller handles the ends.
float evaluateInterior(Ease ease, float t, float s) {
    // Names each enumerator and has no default, so compilers that check enum switches can point
    // out a newly added ease. A value outside the enum drops out of the switch and moves linearly.
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return (1.0f - std::cos(kPi * t)) * 0.5f;
    case Ease::InQuad:
        return inPower(t, 2);
    case Ease::OutQuad:
        return outPower(t, 2);
    case Ease::InOutQuad:
        return inOutPower(t, 2);
    case Ease::InCubic:
        return inPower(t, 3);
    case Ease::OutCubic:
        return outPower(t, 3);
    case Ease::InOutCubic:
        return inOutPower(t, 3);
    case Ease::InQuart:
        return inPower(t, 4);
    case Ease::OutQuart:
        return outPower(t, 4);
    case Ease::InOutQuart:
        return inOutPower(t, 4);
    case Ease::InQuint:
        return inPower(t, 5);
    case Ease::OutQuint:
        return outPower(t, 5);
    case Ease::InOutQuint:
        return inOutPower(t, 5);
    case Ease::InExpo:
        return inExpo(t);
    case Ease::OutExpo:
        return outExpo(t);
    case Ease::InOutExpo:
        return inOutExpo(t);
    case Ease::InCirc:
        return inCirc(t);
    case Ease::OutCirc:
        return outCirc(t);
    case Ease::InOutCirc:
        return inOutCirc(t);
    case Ease::InBack:
        return inBack(t, s);
    case Ease::OutBack:
        return outBack(t, s);
    case Ease::InOutBack:
        return inOutBack(t, s);
    case Ease::InElastic:
        return inElastic(t);
    case Ease::OutElastic:
        return outElastic(t);
    case Ease::InOutElastic:
        return inOutElastic(t);
    case Ease::InBounce:
        return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        // Each half runs a whole bounce at double speed and half height: t = 0.25 gives (1 -
        // outBounce(0.5)) * 0.5 = (1 - 0.765625) * 0.5, about 0.117.
        return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) * 0.5f
                        : (1.0f + outBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    return t;
}

// Indexed by the enum's value, so the order must match the declaration of Ease. The fixed size
// rejects surplus names, but a missing one would leave an empty entry at the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};

} // namespace

float evaluateEase(Ease ease, float t, float overshoot) {
    // Negated comparison so a NaN time lands on the start rather than propagating.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    // Pinned because some formulas only come close: OutExpo at 1 would give 1 - 2^-10, about
    // 0.999, and a finished tween would stop short of its target.
    if (t >= 1.0f) {
        return 1.0f;
    }
    return evaluateInterior(ease, t, overshoot);
}

std::string_view easeName(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    return index < kNames.size() ? kNames[index] : std::string_view("?");
}

} // namespace engine::tween
