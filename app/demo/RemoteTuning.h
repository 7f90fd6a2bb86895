#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflected.h"

// The remote configuration at work in the engine demo: a static value marked as remotely
// tunable under the key "DemoFloatHeight", and a reaction marked to run whenever the remote
// values have arrived, which reports the value in use.
namespace demo {

class RemoteTuning : public engine::core::Component {
public:
    CLIMB_REFLECTED(RemoteTuning);

    static inline float FloatHeight = 2.0f;

    static void OnRemoteConfigsUpdated();

protected:
    bool receivesFrameSteps() const override { return false; }
};

} // namespace demo
