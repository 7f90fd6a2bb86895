#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::reflect {
class TypeInfo;
}

namespace engine::assets {

// Transform classes that an object description in a scene or template file can ask for by a
// key of its own, e.g. "rectTransform": {"anchorMin": [0, 0], ...}: the object then gets a
// transform of that class, with the key's fields read into it. Modules above the assets
// module register their kinds (the user interface registers "rectTransform"), so the reader
// knows none of them by itself.
class TransformKinds {
public:
    struct Kind {
        std::string key;
        const reflect::TypeInfo* type; // a registered, creatable subclass of core::Transform
    };

    // Adds or replaces the kind under `key`. Throws std::logic_error when `type` is not a
    // creatable Transform class.
    static void add(std::string key, const reflect::TypeInfo& type);
    static const Kind* find(std::string_view key);
    static const std::vector<Kind>& all();
};

} // namespace engine::assets
