#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <string_view>
#include <vector>

namespace engine::core {

class Scene;

enum class Space { World, Self };

// Position, rotation and scale of a scene object, relative to its parent. Every scene object
// has exactly one, created with it; the hierarchy of scene objects is the hierarchy of their
// transforms. World values are derived from the parent chain and cached until something moves.
class Transform : public Component {
public:
    CLIMB_REFLECTED(Transform);

    using Vector3 = math::Vector3;
    using Quaternion = math::Quaternion;
    using Matrix4x4 = math::Matrix4x4;

    // Local pose.
    const Vector3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& position);
    const Quaternion& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& rotation);
    const Vector3& localScale() const { return localScale_; }
    void setLocalScale(const Vector3& scale);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& degrees);

    // World pose.
    Vector3 position() const;
    void setPosition(const Vector3& position);
    Quaternion rotation() const;
    void setRotation(const Quaternion& rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& degrees);
    Vector3 lossyScale() const;
    void setPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }

    void translate(const Vector3& offset, Space relativeTo = Space::Self);
    void rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void lookAt(const Vector3& target, const Vector3& worldUp = Vector3::up);

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 transformPoint(const Vector3& point) const;
    Vector3 inverseTransformPoint(const Vector3& point) const;
    Vector3 transformDirection(const Vector3& direction) const;
    Vector3 inverseTransformDirection(const Vector3& direction) const;
    Vector3 transformVector(const Vector3& vector) const;
    Vector3 inverseTransformVector(const Vector3& vector) const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // With worldPositionStays the world pose is kept and the local pose recomputed; otherwise
    // the local pose is kept. A parent inside this transform's own subtree is refused.
    bool setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    bool isChildOf(const Transform& ancestor) const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& child(int index) const { return *children_.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by name or by a path of names separated by '/'.
    Transform* find(std::string_view path) const;

    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();

    // Bumped whenever the world pose of this transform may have changed.
    std::uint32_t version() const { return version_; }
    // Bumped whenever any transform's parent or place among its siblings changes: caches of
    // hierarchy order (the UI's drawing and hit-testing order) compare it.
    static std::uint64_t hierarchyRevision() { return hierarchyRevision_; }

protected:
    bool receivesFrameSteps() const override { return false; }
    bool receivesStartStep() const override { return false; }
    // After setLocalPosition (also through setPosition, translate, tweens): lets a derived
    // transform notice moves made through this API.
    virtual void onLocalPositionSet() {}

private:
    friend class World;
    friend class SceneObject;

    void markDirty();
    void detachFromParent();
    void moveChildrenToScene(Scene* scene);
    std::vector<Transform*>& siblings() const;

    Vector3 localPosition_;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable Matrix4x4 worldMatrix_ = Matrix4x4::identity;
    mutable bool worldDirty_ = true;
    std::uint32_t version_ = 0;
    static inline std::uint64_t hierarchyRevision_ = 0;
};

} // namespace engine::core
