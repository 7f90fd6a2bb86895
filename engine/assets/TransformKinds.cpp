/*
 * Keeps one process-wide list of transform classes, searched linearly by key. add checks the class
 * first, so every listed kind can be created.
 */
#include "engine/assets/TransformKinds.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

#include <fmt/format.h>
#include <stdexcept>

namespace engine::assets {

namespace {

// Built on first use, so it is ready even for a call during static initialization.
std::vector<TransformKinds::Kind>& kinds() {
    static std::vector<TransformKinds::Kind> registered;
    return registered;
}

} // namespace

void TransformKinds::add(std::string key, const reflect::TypeInfo& type) {
    if (!type.isA(reflect::TypeRegistry::get<core::Transform>()) || !type.canCreate()) {
        throw std::logic_error(
            fmt::format("\"{}\": {} is not a creatable transform class", key, type.name()));
    }
    for (Kind& kind : kinds()) {
        if (kind.key == key) {
            kind.type = &type;
            return;
        }
    }
    kinds().push_back({std::move(key), &type});
}

// The pointer leads into the vector: adding a new key may move the elements and invalidate it.
const TransformKinds::Kind* TransformKinds::find(std::string_view key) {
    for (const Kind& kind : kinds()) {
        if (kind.key == key) {
            return &kind;
        }
    }
    return nullptr;
}

const std::vector<TransformKinds::Kind>& TransformKinds::all() {
    return kinds();
}

} // namespace engine::assets
