/*
 * Copies the registered fields of one component onto another of the same class, as listed by the
 * type registry, each on its own so that one failure does not stop the rest.
 */
#include "CorvaneTools/core/Extensions/ComponentX.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"

#include <exception>
#include <typeinfo>

namespace CorvaneTools::Core::Extensions {

bool ComponentX::copyFields(const engine::core::Component& from, engine::core::Component& to) {
    // Compares the run-time classes, so a base and a derived object do not match even when both
    // are passed as the base.
    if (typeid(from) != typeid(to)) {
        return false;
    }
    const engine::reflect::TypeInfo* type = engine::reflect::TypeRegistry::of(to);
    if (type == nullptr) {
        engine::log::Log::error("{} is not registered with the type registry; no fields copied",
                                engine::reflect::detail::defaultTypeName(typeid(to)));
        // True still means that the classes match, so CopyFieldsOf returns the component although
        // nothing was copied.
        return true;
    }
    const void* source = type->cast(from);
    void* target = type->cast(to);
    for (const engine::reflect::FieldInfo& field : type->fields()) {
        try {
            field.copy(source, target);
        } catch (const std::exception&) {
            engine::log::Log::error("GetCopyOf error");
        }
    }
    return true;
}

} // namespace CorvaneTools::Core::Extensions
