/*
 * Throws the ReflectionErrors for value conversions that fail on range or object type, out of line
 * from the templates that call them.
 */
#include "engine/reflect/ValueTraits.h"

#include <fmt/format.h>

namespace engine::reflect::detail {

void failOutOfRange(std::int64_t value) {
    throw ReflectionError(fmt::format("{} is out of range", value));
}

void failObjectValue(object::ObjectId id, const object::Object* object, const TypeInfo& expected) {
    // The caller's dynamic_cast gives null for a missing object and for a wrong class; a null
    // object here means the first.
    if (object == nullptr) {
        throw ReflectionError(fmt::format("object #{}:{} does not exist", id.index, id.generation));
    }
    const TypeInfo* actual = TypeRegistry::of(*object);
    throw ReflectionError(fmt::format("object '{}' ({}) is not a {}", object->name(),
                                      actual ? actual->name() : std::string("unregistered class"),
                                      expected.name()));
}

} // namespace engine::reflect::detail
