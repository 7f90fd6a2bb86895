/*
 * Turns local poses into world poses along the parent chain and keeps the hierarchy lists in step.
 * A change of pose marks the transform and its descendants dirty; the world matrix is rebuilt when
 * it is next read, pulling in the parents' matrices on the way. World setters convert into the
 * parent's space and go through the local setters. Reparenting moves a transform between sibling
 * lists, takes its descendants into the new scene and lets the World recompute which objects are
 * active.
 */
#include "engine/core/Transform.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine::core {

using math::Matrix4x4;
using math::Quaternion;
using math::Vector3;

// Doesn't stop at a child that is already dirty: version_ has to rise for the whole subtree on
// each change, because users of version() compare it to notice movement.
void Transform::markDirty() {
    worldDirty_ = true;
    ++version_;
    for (Transform* child : children_) {
        child->markDirty();
    }
}

void Transform::setLocalPosition(const Vector3& position) {
    localPosition_ = position;
    markDirty();
    onLocalPositionSet();
}

void Transform::setLocalRotation(const Quaternion& rotation) {
    // Normalizing here keeps rounding errors from building up when rotate() is applied again and
    // again.
    localRotation_ = rotation.normalized();
    markDirty();
}

void Transform::setLocalScale(const Vector3& scale) {
    localScale_ = scale;
    markDirty();
}

void Transform::setLocalEulerAngles(const Vector3& degrees) {
    setLocalRotation(Quaternion::euler(degrees));
}

// The parent's matrix is on the left, so the local pose applies first: under an unrotated parent
// at x = 10 with scale 2, a child at local x = 3 lands at 10 + 2 * 3 = 16. Code that writes the
// local fields directly must call markDirty(), or the old matrix is returned.
const Matrix4x4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        Matrix4x4 local = Matrix4x4::trs(localPosition_, localRotation_, localScale_);
        worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return worldMatrix_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return localToWorldMatrix().inverse();
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    return {m.m[12], m.m[13], m.m[14]};
}

// Undoes the parent's matrix: with a parent at x = 10 and scale 2, world x = 16 is stored as local
// x = 3.
void Transform::setPosition(const Vector3& position) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(position) : position);
}

// Composed from the quaternions, not read from the matrix, so scale doesn't distort it. It isn't
// cached; each call walks up to the root.
Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const Quaternion& rotation) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * rotation : rotation);
}

void Transform::setEulerAngles(const Vector3& degrees) {
    setRotation(Quaternion::euler(degrees));
}

void Transform::setPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    setPosition(position);
    setRotation(rotation);
}

// Multiplies scales per axis and ignores rotation, so it is approximate under rotated, unevenly
// scaled parents. With a parent scale of (2, 1, 1) and an unscaled child turned 90 degrees about
// z, it still gives (2, 1, 1), although the stretch now runs along the child's y axis.
Vector3 Transform::lossyScale() const {
    if (parent_ == nullptr) {
        return localScale_;
    }
    return Vector3::scale(parent_->lossyScale(), localScale_);
}

// The offset is turned but not scaled, so moving by 1 covers one world unit even under a scaled
// parent.
void Transform::translate(const Vector3& offset, Space relativeTo) {
    setPosition(position() + (relativeTo == Space::Self ? transformDirection(offset) : offset));
}

void Transform::rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion delta = Quaternion::euler(eulerDegrees);
    // Multiplying the delta on the right turns about the transform's own axes, on the left about
    // the world's.
    if (relativeTo == Space::Self) {
        setLocalRotation(localRotation_ * delta);
    } else {
        setRotation(delta * rotation());
    }
}

void Transform::lookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 direction = target - position();
    // A target at the transform's own position gives no direction, so the rotation is kept.
    if (direction.sqrMagnitude() > 0.0f) {
        setRotation(Quaternion::lookRotation(direction, worldUp));
    }
}

Vector3 Transform::transformPoint(const Vector3& point) const {
    return localToWorldMatrix().multiplyPoint3x4(point);
}

Vector3 Transform::inverseTransformPoint(const Vector3& point) const {
    return worldToLocalMatrix().multiplyPoint3x4(point);
}

// Rotation alone, so the length is kept; transformVector() goes through the matrix and picks up
// scale as well.
Vector3 Transform::transformDirection(const Vector3& direction) const {
    return rotation() * direction;
}

Vector3 Transform::inverseTransformDirection(const Vector3& direction) const {
    return rotation().inverse() * direction;
}

Vector3 Transform::transformVector(const Vector3& vector) const {
    return localToWorldMatrix().multiplyVector(vector);
}

Vector3 Transform::inverseTransformVector(const Vector3& vector) const {
    return worldToLocalMatrix().multiplyVector(vector);
}

// --- hierarchy -------------------------------------------------------------------------------

std::vector<Transform*>& Transform::siblings() const {
    // The list is chosen by parent_ and, for a root, by the object's scene, so a transform has to
    // leave its old list before either of them changes.
    return parent_ ? parent_->children_ : sceneObject().scene()->roots_;
}

void Transform::moveChildrenToScene(Scene* scene) {
    for (Transform* child : children_) {
        child->sceneObject().scene_ = scene;
        child->moveChildrenToScene(scene);
    }
}

// Leaves the transform in no list at all; the caller must add it to one or release it.
void Transform::detachFromParent() {
    std::erase(siblings(), this);
    parent_ = nullptr;
    ++hierarchyRevision_;
}

bool Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return true;
    }
    if (parent == this || (parent && parent->isChildOf(*this))) {
        return false;
    }
    // Taken before the move, while the old parent chain still defines the world pose.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();

    detachFromParent();
    SceneObject& object = sceneObject();
    parent_ = parent;
    ++hierarchyRevision_;
    if (parent) {
        object.scene_ = parent->sceneObject().scene_;
        parent->children_.push_back(this);
    } else {
        object.scene_->roots_.push_back(this);
    }
    // Children live in their parent's scene.
    moveChildrenToScene(object.scene_);

    // Solves for the local pose that gives the old world pose under the new parent: world scale 6
    // under a parent scale of 2 becomes 3. A parent axis with scale 0 gives 0, not a division by
    // zero. The fields are written directly, so onLocalPositionSet() isn't called.
    if (worldPositionStays) {
        Quaternion parentRotation = parent ? parent->rotation() : Quaternion::identity;
        localRotation_ = (parentRotation.inverse() * worldRotation).normalized();
        localPosition_ = parent ? parent->inverseTransformPoint(worldPosition) : worldPosition;
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one;
        auto divide = [](float a, float b) {
            return b != 0.0f ? a / b : 0.0f;
        };
        localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)};
    }
    markDirty();
    // The new parent may differ in activity from the old one, so enable or disable steps can run
    // before this returns.
    if (World* world = World::currentOrNull()) {
        world->refreshActivation(object);
    }
    return true;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return *t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

// Each name is matched against direct children, so a bare name doesn't reach grandchildren. For
// "a/b", a first child "a" without a "b" doesn't end the search; later siblings named "a" are
// tried too.
Transform* Transform::find(std::string_view path) const {
    std::string_view head = path.substr(0, path.find('/'));
    std::string_view rest = head.size() < path.size() ? path.substr(head.size() + 1) : "";
    for (Transform* child : children_) {
        if (child->sceneObject().name() == head) {
            if (rest.empty()) {
                return child;
            }
            if (Transform* found = child->find(rest)) {
                return found;
            }
        }
    }
    return nullptr;
}

int Transform::siblingIndex() const {
    const auto& list = siblings();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

// The index counts positions after this transform is taken out: moving A to 1 in [A, B, C] inserts
// into [B, C] and gives [B, A, C]. Values out of range are clamped to the ends, which
// setAsLastSibling() relies on.
void Transform::setSiblingIndex(int index) {
    auto& list = siblings();
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    ++hierarchyRevision_;
}

void Transform::setAsLastSibling() {
    setSiblingIndex(static_cast<int>(siblings().size()));
}

} // namespace engine::core
