#include "engine/reflect/DeserializationContext.h"

#include "engine/object/ObjectTable.h"
#include "engine/reflect/JsonIo.h"
#include "engine/reflect/SerializationError.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine::reflect {

object::ObjectId DeserializationContext::readRef(const nlohmann::json& in,
                                                 const TypeInfo& expected) {
    if (in.is_null()) {
        return {};
    }
    const auto live = in.is_object() ? in.find("live") : in.end();
    if (live == in.end() || !live->is_number_unsigned()) {
        fail(fmt::format("expected a reference ({{\"live\": <id>}} or null), got {}",
                         JsonIo::typeName(in)));
    }
    const object::ObjectId id = object::ObjectId::fromPacked(live->get<std::uint64_t>());
    const object::Object* object = object::ObjectTable::resolveCurrent(id);
    if (object == nullptr) {
        fail(fmt::format("object #{}:{} does not exist", id.index, id.generation));
    }
    if (!expected.isInstance(*object)) {
        const TypeInfo* actual = TypeRegistry::of(*object);
        fail(fmt::format("object '{}' is {}, expected {}", object->name(),
                         actual ? "a " + actual->name() : std::string("of an unregistered class"),
                         expected.name()));
    }
    return id;
}

const TypeInfo* DeserializationContext::typeOf(object::ObjectId id) {
    const object::Object* object = object::ObjectTable::resolveCurrent(id);
    return object ? TypeRegistry::of(*object) : nullptr;
}

void DeserializationContext::fail(std::string_view reason) const {
    throw SerializationError(path_.toString(), std::string(reason));
}

} // namespace engine::reflect
