#pragma once

#include <cstdint>
#include <string_view>

namespace engine::tween {

// Easing curves that map normalised time t in [0, 1] to progress. "In" accelerates from the
// start, "Out" decelerates into the end, "InOut" does both, meeting at (0.5, 0.5).
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// How far the Back eases pull past their ends (about 10% overshoot).
inline constexpr float kDefaultOvershoot = 1.70158f;

// Progress for `ease` at time t. t is clamped to [0, 1] and the ends are exact: every ease
// returns 0 at t <= 0 and 1 at t >= 1. Back, Elastic and Bounce leave [0, 1] in between
// (Back by an amount set with `overshoot`; the other eases ignore it).
float evaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot);

// "OutBack" etc.; "?" for a value outside the enum.
std::string_view easeName(Ease ease);

} // namespace engine::tween
