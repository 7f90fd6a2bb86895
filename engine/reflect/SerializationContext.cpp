/*
 * Supplies the default way to write object references and the shared way to report a failure at
 * the current path.
 */
#include "engine/reflect/SerializationContext.h"

#include "engine/object/ObjectTable.h"
#include "engine/reflect/SerializationError.h"

#include <nlohmann/json.hpp>

namespace engine::reflect {

nlohmann::json SerializationContext::writeRef(object::ObjectId id, const TypeInfo&) {
    if (object::ObjectTable::resolveCurrent(id) == nullptr) {
        return nullptr;
    }
    return nlohmann::json{{"live", id.packed()}};
}

void SerializationContext::fail(std::string_view reason) const {
    // The path is turned into text here, so the error does not depend on this context staying
    // alive.
    throw SerializationError(path_.toString(), std::string(reason));
}

} // namespace engine::reflect
