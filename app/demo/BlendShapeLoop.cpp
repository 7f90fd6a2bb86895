/*
 * Computes a blend shape weight afresh from game time on each update, so no error builds up from
 * frame to frame.
 */
#include "BlendShapeLoop.h"

#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"

#include <cmath>
#include <numbers>

namespace demo {

void BlendShapeLoop::onUpdate() {
    // A period of 0 would divide by zero below.
    if (!target || period <= 0.0f) {
        return;
    }
    float t = engine::time::Time::time() / period + phase;
    // With period 2 and phase 0, the weight is 0 at 0 s, 50 at 0.5 s, 100 at 1 s and 0 again at 2
    // s.
    float weight = 50.0f - 50.0f * std::cos(2.0f * std::numbers::pi_v<float> * t);
    target->setBlendShapeWeight(shape, weight);
}

CLIMB_REFLECT(BlendShapeLoop) {
    type.name("demo.BlendShapeLoop")
        .base<engine::core::Component>()
        .field("target", &BlendShapeLoop::target)
        .field("shape", &BlendShapeLoop::shape)
        .field("period", &BlendShapeLoop::period)
        .field("phase", &BlendShapeLoop::phase);
}

} // namespace demo
