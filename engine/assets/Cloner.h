#pragma once

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <optional>

namespace engine::core {
class Transform;
}

namespace engine::assets {

// Makes live copies of templates, scene objects and data assets.
//
// A scene object or component is copied with its whole hierarchy below it: every object with
// its name (plus " (Clone)" on the top), active flag, layer, tag, local pose and components,
// and every field of every registered component. References that point inside the copied
// hierarchy are remapped to the copies; references that point elsewhere are kept. The copy's
// components wake up together, in execution order, once the whole copy exists. A data asset is
// copied field by field.
class Cloner {
public:
    struct Placement {
        core::Transform* parent = nullptr;
        // Keep the original's world pose under the new parent instead of its local pose.
        bool worldPositionStays = false;
        std::optional<math::Vector3> position;    // world position
        std::optional<math::Quaternion> rotation; // world rotation
    };

    static core::SceneObject& instantiate(core::SceneObject& original, const Placement& placement);
    static core::Component& instantiate(core::Component& original, const Placement& placement);
    static core::DataAsset& instantiate(core::DataAsset& original);

    template <class T>
    requires std::derived_from<T, core::Component>
    static T& instantiate(T& original, core::Transform* parent = nullptr) {
        // Named: a bare {parent} would pick this template again (with T = Component).
        return static_cast<T&>(
            instantiate(static_cast<core::Component&>(original), Placement{parent}));
    }
    template <class T>
    requires std::derived_from<T, core::Component>
    static T& instantiate(T& original, const math::Vector3& position,
                          const math::Quaternion& rotation, core::Transform* parent = nullptr) {
        return static_cast<T&>(instantiate(static_cast<core::Component&>(original),
                                           {parent, false, position, rotation}));
    }
    static core::SceneObject& instantiate(core::SceneObject& original,
                                          core::Transform* parent = nullptr) {
        return instantiate(original, Placement{parent});
    }
    template <class T>
    requires std::derived_from<T, core::DataAsset>
    static T& instantiate(T& original) {
        return static_cast<T&>(instantiate(static_cast<core::DataAsset&>(original)));
    }
};

} // namespace engine::assets
