#pragma once

#include "engine/core/Component.h"

namespace Corvane::PomelSDK {

// The cross-promotion slot of the kit's object. The game shows no cross-promotion; the
// component marks where a campaign for the configured bundle would live.
class CrossPromotion : public engine::core::Component {
public:
    CLIMB_REFLECTED(CrossPromotion);

protected:
    bool receivesFrameSteps() const override { return false; }
};

} // namespace Corvane::PomelSDK
