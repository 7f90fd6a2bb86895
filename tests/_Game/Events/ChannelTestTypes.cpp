/*
 * Makes the probe's operations callable by name, which is how scene files and listener responses
 * refer to them.
 */
#include "ChannelTestTypes.h"

#include "_Game/Scripts/GameTypes.h"
#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(ChannelProbe) {
    // These strings are the names used in bindings, so renaming one here breaks the scenes and
    // tests that use it.
    type.base<engine::core::Component>()
        .method("OnHold", &ChannelProbe::OnHold, {"power"})
        .method("OnRelease", &ChannelProbe::OnRelease)
        .method("OnReset", &ChannelProbe::OnReset, {"hard"})
        .method("OnCount", &ChannelProbe::OnCount, {"count"})
        .method("OnCheckPoint", &ChannelProbe::OnCheckPoint, {"point"})
        .method("OnStep", &ChannelProbe::OnStep, {"step"})
        .method("OnPayload", &ChannelProbe::OnPayload, {"payload"});
}

void registerChannelTestTypes() {
    registerGameTypes();
    engine::reflect::registerTypes<ChannelProbe>();
}
