#pragma once

#include "engine/math/Curve.h"
#include "engine/reflect/Reflected.h"

#include <utility>

namespace engine::vcam {

// How the weight of the incoming camera grows over a blend, as a function of the blend's
// progress t in [0, 1]. "In" shapes the start of the blend, "Out" its end (as for the tween
// eases): an ease-in leaves the outgoing camera gently, an ease-out settles gently on the
// incoming one.
enum class BlendStyle {
    Cut,       // no blend: the incoming camera at once
    EaseInOut, // 3t^2 - 2t^3: gentle at both ends
    EaseIn,    // t^2
    EaseOut,   // 1 - (1 - t)^2
    HardIn,    // t^3: a stronger ease-in, arriving at full speed
    HardOut,   // 1 - (1 - t)^3: leaving at full speed, a stronger ease-out
    Linear,    // t
    Custom,    // BlendDefinition::curve
};
CLIMB_REFLECT_EXTERNAL(BlendStyle);

// A blend's shape and length.
struct BlendDefinition {
    CLIMB_REFLECTED(BlendDefinition);

    BlendStyle style = BlendStyle::EaseInOut;
    float duration = 1.0f; // seconds
    // For Custom: weight over progress. Keys are meant for times 0..1; a curve spanning other
    // times is stretched onto the blend. An empty curve blends linearly.
    math::Curve curve;

    BlendDefinition() = default;
    BlendDefinition(BlendStyle blendStyle, float seconds) : style(blendStyle), duration(seconds) {}
    BlendDefinition(math::Curve customCurve, float seconds)
        : style(BlendStyle::Custom), duration(seconds), curve(std::move(customCurve)) {}

    // A cut switches at once: the Cut style, or no positive duration.
    bool isCut() const { return style == BlendStyle::Cut || !(duration > 0.0f); }

    // Weight of the incoming camera at progress t (clamped to [0, 1]). Every built-in style
    // gives 0 at t = 0 and 1 at t = 1; a custom curve gives whatever it holds.
    float weight(float t) const;
};

} // namespace engine::vcam
