#pragma once

#include "engine/core/Component.h"

namespace Corvane::PomelSDK::Analytics {

// The kit's public analytics manager, a component on the "CorvaneSDK" object.
// TODO(kit-analytics): level objects and the forwarding reports.
class AnalyticsManager : public engine::core::Component {
public:
    CLIMB_REFLECTED(AnalyticsManager);

    // The internal manager's Initialize.
    void Initialize();

protected:
    bool receivesFrameSteps() const override { return false; }
};

} // namespace Corvane::PomelSDK::Analytics
