#include "CorvaneTools/core/DesignPatterns/Datastores/Element.h"

#include "CorvaneTools/core/DesignPatterns/Datastores/Uuid.h"
#include "engine/reflect/Reflect.h"

namespace CorvaneTools::Core::DesignPatterns::Datastores {

CLIMB_REFLECT(Element) {
    // The identity keys the element's saved state: an asset file without it would get a
    // fresh one at every load, and its state would never be restored.
    type.base<engine::core::DataAsset>()
        .field("guid", &Element::guid)
        .attr(std::string(engine::reflect::FieldInfo::kRequiredAttribute))
        .field("_name", &Element::_name);
}

Element::Element() : guid(Uuid::newV4Text()) {}

void Element::AfterInitialization(Delegate<> callback) {
    if (initialized) {
        callback();
    } else {
        OnInitialize.add(std::move(callback));
    }
}

void Element::Initialize() {
    initialized = true;
    // Taken out first, so that each queued callback runs once even if one of them throws.
    const MulticastDelegate<> queued = OnInitialize;
    OnInitialize.clear();
    queued.invoke();
}

} // namespace CorvaneTools::Core::DesignPatterns::Datastores
