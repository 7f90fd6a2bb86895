#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace demo {

// Swings one blend shape of a skinned renderer between 0 and 100 and back, once per period
// (a gate opening and closing, spikes coming out of a ladder step).
class BlendShapeLoop : public engine::core::Component {
public:
    CLIMB_REFLECTED(BlendShapeLoop);
    engine::object::Ref<engine::render::SkinnedMeshRenderer> target;
    int shape = 0;
    float period = 2.0f;
    // Fraction of a period to start from.
    float phase = 0.0f;

protected:
    void onUpdate() override;
};

} // namespace demo
