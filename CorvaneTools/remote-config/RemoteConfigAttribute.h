#pragma once

#include "engine/reflect/TypeBuilder.h"

#include <optional>
#include <string>

namespace engine::reflect {
class FieldInfo;
}

namespace CorvaneTools::EasyRemoteConfigs {

// Marks a static field as a remote value. In the type registry it is two member attributes:
// kName with the remote key (text) and kDescriptionName with the description (text):
//
//   CLIMB_REFLECT(Player) {
//       type.base<engine::core::Component>();
//       RemoteConfigAttribute::mark(type.staticField("Mode", &Player::Mode), "Mode", "");
//       OnRemoteConfigsUpdatedAttribute::mark(type.staticMethod("OnRemoteFetched",
//                                                               &Player::OnRemoteFetched));
//   }
//
// or, equivalently, .attr(RemoteConfigAttribute::kName, "Mode")
//                   .attr(RemoteConfigAttribute::kDescriptionName, "").
class RemoteConfigAttribute {
public:
    static constexpr const char* kName = "RemoteConfig";
    static constexpr const char* kDescriptionName = "RemoteConfig.description";

    RemoteConfigAttribute(std::string key, std::string description);

    const std::string& Key() const { return key; }
    const std::string& Description() const { return description; }

    // The attribute carried by `field`, or nothing when it is not marked (or marked without a
    // text key, which is reported once).
    static std::optional<RemoteConfigAttribute> Of(const engine::reflect::FieldInfo& field);

    // Marks the member just declared on `type` (a static field).
    template <class T>
    static engine::reflect::TypeBuilder<T>& mark(engine::reflect::TypeBuilder<T>& type,
                                                 std::string key, std::string description = "") {
        return type.attr(kName, std::move(key)).attr(kDescriptionName, std::move(description));
    }

    std::string key;
    std::string description;
};

} // namespace CorvaneTools::EasyRemoteConfigs
