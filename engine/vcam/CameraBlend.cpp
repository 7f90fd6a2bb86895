/*
 * Derives a blend's elapsed share and curve weight from its clock on each call, so a rewritten
 * time or duration counts at once.
 */
#include "engine/vcam/CameraBlend.h"

#include "engine/math/MathUtil.h"

namespace engine::vcam {

float CameraBlend::progress() const {
    // Testing for "not above zero" keeps a zero or NaN duration out of the division.
    if (isComplete() || !(duration > 0.0f)) {
        return 1.0f;
    }
    return math::clamp01(timeInBlend / duration);
}

float CameraBlend::weight() const {
    return isComplete() ? 1.0f : definition_.weight(progress());
}

} // namespace engine::vcam
