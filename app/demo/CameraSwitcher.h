#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/vcam/VirtualCamera.h"

namespace demo {

// Hands the picture from one virtual camera to the other every `interval` seconds by raising
// the priority of the one not live; the brain blends between them.
class CameraSwitcher : public engine::core::Component {
public:
    CLIMB_REFLECTED(CameraSwitcher);
    engine::object::Ref<engine::vcam::VirtualCamera> first;
    engine::object::Ref<engine::vcam::VirtualCamera> second;
    float interval = 3.0f;
    float firstSwitch = 0.5f;

protected:
    void onUpdate() override;

private:
    float next_ = -1.0f;
    bool secondLive_ = false;
};

} // namespace demo
