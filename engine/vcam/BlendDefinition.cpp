/*
 * Maps blend progress to the incoming camera's weight and describes the blend types for
 * reflection.
 */
#include "engine/vcam/BlendDefinition.h"

#include "engine/math/MathUtil.h"
#include "engine/reflect/Reflect.h"

namespace engine::vcam {

float BlendDefinition::weight(float t) const {
    t = math::clamp01(t);
    const float u = 1.0f - t;
    switch (style) {
    case BlendStyle::Cut:
        // Full weight at every t, including 0.
        return 1.0f;
    case BlendStyle::EaseInOut:
        // At t = 0.25 this gives 0.0625 * 2.5 = 0.156, where EaseIn gives 0.0625 and EaseOut 1 -
        // 0.5625 = 0.4375.
        return t * t * (3.0f - 2.0f * t);
    case BlendStyle::EaseIn:
        return t * t;
    case BlendStyle::EaseOut:
        return 1.0f - u * u;
    case BlendStyle::HardIn:
        return t * t * t;
    case BlendStyle::HardOut:
        return 1.0f - u * u * u;
    case BlendStyle::Linear:
        return t;
    case BlendStyle::Custom:
        if (curve.keyCount() == 0) {
            return t;
        }
        // Stretches progress over the curve's own times: with start 2 and length 4, t = 0.25 reads
        // the curve at 3. The result is not clamped here.
        return curve.evaluate(curve.startTime() + t * curve.length());
    }
    // Reached for a style value outside the enum, which blends linearly.
    return t;
}

CLIMB_REFLECT_EXTERNAL(BlendStyle) {
    type.enumerator("Cut", BlendStyle::Cut)
        .enumerator("EaseInOut", BlendStyle::EaseInOut)
        .enumerator("EaseIn", BlendStyle::EaseIn)
        .enumerator("EaseOut", BlendStyle::EaseOut)
        .enumerator("HardIn", BlendStyle::HardIn)
        .enumerator("HardOut", BlendStyle::HardOut)
        .enumerator("Linear", BlendStyle::Linear)
        .enumerator("Custom", BlendStyle::Custom);
}

CLIMB_REFLECT(BlendDefinition) {
    type.field("style", &BlendDefinition::style)
        .field("duration", &BlendDefinition::duration)
        .field("curve", &BlendDefinition::curve);
}

} // namespace engine::vcam
