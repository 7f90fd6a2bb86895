/*
 * Creates the integration checker at run time by loading its packaged template and cloning it.
 */
#include "facades/IntegrationChecker.h"

#include "engine/assets/Cloner.h"
#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"

namespace CorvaneTools::PomelManager {

CLIMB_REFLECT(IntegrationChecker) {
    type.base<Core::DesignPatterns::Singleton<IntegrationChecker>>().field(
        "checkerPanel", &IntegrationChecker::checkerPanel);
}

engine::object::Ref<IntegrationChecker> IntegrationChecker::CreateFromTemplate() {
    auto* original = engine::assets::Resources::load<engine::core::SceneObject>(kTemplateName);
    // A failed load ends in an empty Ref, so callers have to test the result before using it.
    if (original == nullptr) {
        engine::log::Log::error("Unable to load the integration checker template");
        return {};
    }
    // The component returned belongs to this copy, not to the loaded template.
    engine::core::SceneObject& copy = engine::assets::Cloner::instantiate(*original);
    return copy.getComponent<IntegrationChecker>();
}

} // namespace CorvaneTools::PomelManager
