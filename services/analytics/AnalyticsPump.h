#pragma once

#include "engine/core/Component.h"

namespace services::analytics {

// The analytics service's own component: steps the service once per frame (applies finished
// collector sends and starts the next batch). Put it on one persistent scene object.
class AnalyticsPump : public engine::core::Component {
public:
    CLIMB_REFLECTED(AnalyticsPump);

protected:
    void onUpdate() override;
};

} // namespace services::analytics
