/*
 * Gives reflection a set of static fields tied to remote keys, and records in `seen` what the
 * marked reactions find in those fields when they are called. All of the state is static and
 * outlives a single test, so reset() has to run between tests that change it.
 */
#include "tests/CorvaneTools/remote-config/RemoteTestHolder.h"

#include "CorvaneTools/ToolkitTypes.h"
#include "CorvaneTools/remote-config/OnRemoteConfigsUpdatedAttribute.h"
#include "CorvaneTools/remote-config/RemoteConfigAttribute.h"
#include "engine/reflect/Reflect.h"

#include <fmt/format.h>

namespace CorvaneTools::EasyRemoteConfigs::test {

CLIMB_REFLECT(RemoteTestHolder) {
    type.base<engine::core::Component>();
    RemoteConfigAttribute::mark(type.staticField("Mode", &Mode), "Mode", "");
    RemoteConfigAttribute::mark(type.staticField("Speed", &Speed), "Speed", "climb speed");
    // Attaches the key and description attributes directly instead of through mark(), so both ways
    // of tagging a field are present.
    type.staticField("Lives", &Lives)
        .attr(RemoteConfigAttribute::kName, "Lives")
        .attr(RemoteConfigAttribute::kDescriptionName, "lives per level");
    RemoteConfigAttribute::mark(type.staticField("Hard", &Hard), "Hard");
    RemoteConfigAttribute::mark(type.staticField("ModeCopy", &ModeCopy), "Mode", "copy");
    RemoteConfigAttribute::mark(type.staticField("Precise", &Precise), "Precise");
    type.staticField("Unmarked", &Unmarked);
    OnRemoteConfigsUpdatedAttribute::mark(type.staticMethod("OnRemoteFetched", &OnRemoteFetched));
    OnRemoteConfigsUpdatedAttribute::mark(
        type.staticMethod("AfterRemoteFetched", &AfterRemoteFetched));
    // Carries no mark, so its text in `seen` would show that an unmarked method had been called.
    type.staticMethod("NotAReaction", [] { seen.push_back("not a reaction"); });
}

void RemoteTestHolder::OnRemoteFetched() {
    // With the defaults this records "A/1.5/3/false/A". Precise and Unmarked are left out and have
    // to be read directly.
    seen.push_back(fmt::format("{}/{}/{}/{}/{}", Mode, Speed, Lives, Hard, ModeCopy));
}

void RemoteTestHolder::AfterRemoteFetched() {
    seen.push_back("after");
}

void RemoteTestHolder::reset() {
    // These values repeat the initialisers in the header and must change together with them.
    Mode = "A";
    Speed = 1.5f;
    Lives = 3;
    Hard = false;
    ModeCopy = "A";
    Precise = 0.25;
    Unmarked = 7;
    seen.clear();
}

void RemoteTestHolder::registerTypes() {
    CorvaneTools::registerToolkitTypes();
    engine::reflect::registerTypes<RemoteTestHolder>();
}

} // namespace CorvaneTools::EasyRemoteConfigs::test
