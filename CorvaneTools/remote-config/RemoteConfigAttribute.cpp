/*
 * Reads the remote-value mark from a field's attributes. The key decides whether the field counts
 * as marked, while the description is optional.
 */
#include "CorvaneTools/remote-config/RemoteConfigAttribute.h"

#include "engine/log/Log.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/TypeInfo.h"

namespace CorvaneTools::EasyRemoteConfigs {

RemoteConfigAttribute::RemoteConfigAttribute(std::string key_, std::string description_)
    : key(std::move(key_)), description(std::move(description_)) {}

std::optional<RemoteConfigAttribute>
RemoteConfigAttribute::Of(const engine::reflect::FieldInfo& field) {
    const engine::reflect::Value* key = field.findAttribute(kName);
    // The ordinary case, passed over silently, since EasyRemoteConfig asks this of every static
    // field in the registry.
    if (key == nullptr) {
        return std::nullopt;
    }
    // A key of another kind is logged and the field treated as unmarked, so collecting goes on
    // with the remaining fields.
    if (key->kind() != engine::reflect::ValueKind::String) {
        engine::log::Log::error("[EasyRemoteConfig] {}.{}: the remote key must be a text",
                                field.declaringType().name(), field.name());
        return std::nullopt;
    }
    // A missing or non-text description becomes an empty one, without a log entry.
    const engine::reflect::Value* description = field.findAttribute(kDescriptionName);
    return RemoteConfigAttribute(key->asString(),
                                 description != nullptr &&
                                         description->kind() == engine::reflect::ValueKind::String
                                     ? description->asString()
                                     : std::string());
}

} // namespace CorvaneTools::EasyRemoteConfigs
