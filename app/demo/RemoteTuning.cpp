/*
 * Ties a static float and a static handler to the remote configuration through reflection. The
 * registration block exposes both members, and each mark is put on what that registration returns,
 * so a member has to be registered before it can be marked.
 */
#include "RemoteTuning.h"

#include "CorvaneTools/remote-config/OnRemoteConfigsUpdatedAttribute.h"
#include "CorvaneTools/remote-config/RemoteConfigAttribute.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"

namespace demo {

using CorvaneTools::EasyRemoteConfigs::OnRemoteConfigsUpdatedAttribute;
using CorvaneTools::EasyRemoteConfigs::RemoteConfigAttribute;

void RemoteTuning::OnRemoteConfigsUpdated() {
    engine::log::Log::info("[demo] remote configuration updated: DemoFloatHeight = {}",
                           FloatHeight);
}

CLIMB_REFLECT(RemoteTuning) {
    type.name("demo.RemoteTuning").base<engine::core::Component>();
    // The remote key differs from the reflected name: the values carry "DemoFloatHeight", while
    // reflection knows the field as "FloatHeight".
    RemoteConfigAttribute::mark(type.staticField("FloatHeight", &RemoteTuning::FloatHeight),
                                "DemoFloatHeight", "how high the demo balloon may float");
    OnRemoteConfigsUpdatedAttribute::mark(
        type.staticMethod("OnRemoteConfigsUpdated", &RemoteTuning::OnRemoteConfigsUpdated));
}

} // namespace demo
