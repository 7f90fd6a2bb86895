/*
 * Turns the type registry into live start-up components: every creatable class derived from the
 * base gets its own persistent object, and SingletonAutoInitialize<T>::onCreate then records the
 * component as T's instance.
 */
#include "CorvaneTools/core/DesignPatterns/SingletonAutoInitializeBase.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

#include <memory>

namespace CorvaneTools::Core::DesignPatterns {

CLIMB_REFLECT(SingletonAutoInitializeBase) {
    type.name("CorvaneTools.Core.DesignPatterns.SingletonAutoInitialize")
        .base<engine::core::Component>()
        .abstract();
}

void SingletonAutoInitializeBase::createAll() {
    using engine::reflect::TypeRegistry;
    engine::core::World& world = engine::core::World::current();
    for (const engine::reflect::TypeInfo* type :
         TypeRegistry::derivedFrom(TypeRegistry::get<SingletonAutoInitializeBase>())) {
        // Each SingletonAutoInitialize<T> is registered as abstract too, so this test passes over
        // the template layer and leaves the concrete T.
        if (type->isAbstract() || !type->canCreate()) {
            continue;
        }
        // Straight into the kept-across-loads scene: before the first scene there is no
        // other scene to hold it.
        engine::core::SceneObject& object =
            world.createSceneObject(type->name(), &world.scenes().persistentScene());
        std::unique_ptr<engine::object::Object> created = type->create();
        // The downcast holds because the loop visits only types derived from a Component subclass.
        // Ownership is released here and taken up again by the unique_ptr handed to addComponent.
        auto* component = static_cast<engine::core::Component*>(created.release());
        object.addComponent(std::unique_ptr<engine::core::Component>(component),
                            type->executionOrder());
        object.keepAcrossLoads();
    }
}

} // namespace CorvaneTools::Core::DesignPatterns
