/*
 * Ties the tween manager to scene objects through one shared manager pointer. Each shortcut wraps
 * a transform property in a getter and a setter, passes them to the installed manager and tags the
 * tween with the transform's packed id. Killing by object and the liveness check both work from
 * that id. A manager must be installed first, or the shortcuts throw.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/SceneObject.h"
#include "engine/object/ObjectTable.h"

#include <stdexcept>
#include <vector>

namespace engine::tween {

namespace {
TweenManager* g_manager = nullptr;
}

TweenManager& Tweens::manager() {
    if (g_manager == nullptr) {
        throw std::logic_error("no tween manager is running");
    }
    return *g_manager;
}

// Returns the previous pointer so the caller can put it back; ownership stays outside. After
// installing null, manager() throws.
TweenManager* Tweens::install(TweenManager* manager) {
    return std::exchange(g_manager, manager);
}

// Matches LivenessProbe, so it can be passed to setLivenessProbe. It looks the id up and never
// dereferences a stored object pointer.
bool Tweens::isTargetLive(TargetId target) {
    return object::ObjectTable::resolveCurrent(object::ObjectId::fromPacked(target)) != nullptr;
}

std::size_t Tweens::killTweensOf(const object::Object& object, bool complete) {
    const auto* sceneObject = dynamic_cast<const core::SceneObject*>(&object);
    if (sceneObject == nullptr) {
        return manager().killTarget(targetOf(object), complete);
    }
    // Targets taken first: completion callbacks may add or remove components.
    std::vector<TargetId> targets{targetOf(object)};
    for (const core::Component* component : sceneObject->components()) {
        targets.push_back(targetOf(*component));
    }
    std::size_t killed = 0;
    for (TargetId target : targets) {
        // One pass per id: an object with three components takes four. A tween carries a single
        // target, so the sum counts none twice.
        killed += manager().killTarget(target, complete);
    }
    return killed;
}

TweenBuilder<math::Vector3> Tweens::move(core::Transform& transform, math::Vector3 end,
                                         float duration) {
    // The lambdas run in later updates, so the transform must still exist whenever they are
    // called.
    core::Transform* t = &transform;
    return manager()
        .to<math::Vector3>([t] { return t->position(); },
                           [t](math::Vector3 p) { t->setPosition(p); }, end, duration)
        .target(targetOf(transform));
}

TweenBuilder<float> Tweens::moveAxis(core::Transform& transform, Axis axis, float end,
                                     float duration) {
    core::Transform* t = &transform;
    int i = static_cast<int>(axis);
    return manager()
        .to<float>([t, i] { return t->position()[i]; },
                   [t, i](float v) {
                       // Re-read on every step so the other axes keep what other code wrote
                       // meanwhile: at (1, 2, 3), Y with v = 5 writes (1, 5, 3).
                       math::Vector3 p = t->position();
                       p[i] = v;
                       t->setPosition(p);
                   },
                   end, duration)
        .target(targetOf(transform));
}

TweenBuilder<math::Vector3> Tweens::moveLocal(core::Transform& transform, math::Vector3 end,
                                              float duration) {
    core::Transform* t = &transform;
    return manager()
        .to<math::Vector3>([t] { return t->localPosition(); },
                           [t](math::Vector3 p) { t->setLocalPosition(p); }, end, duration)
        .target(targetOf(transform));
}

// `end` replaces the local scale and does not multiply it: going from 2 to 3 ends at 3, not 6.
TweenBuilder<math::Vector3> Tweens::scale(core::Transform& transform, math::Vector3 end,
                                          float duration) {
    core::Transform* t = &transform;
    return manager()
        .to<math::Vector3>([t] { return t->localScale(); },
                           [t](math::Vector3 s) { t->setLocalScale(s); }, end, duration)
        .target(targetOf(transform));
}

} // namespace engine::tween
