/*
 * Holds the one installed manager and builds the transform shortcuts on top of it. Each shortcut
 * captures a raw pointer to its transform in a getter and a setter, starts a tween through
 * manager().to() and tags it with the object's packed id. That tag lets a liveness probe such as
 * isTargetLive() stop the tween before the captured pointer is used after the object is gone.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/ObjectTable.h"

#include <stdexcept>

namespace engine::tween {

namespace {
// Not owned: whoever installs a manager keeps it alive until another pointer, or null, is
// installed.
TweenManager* g_manager = nullptr;
}

TweenManager& Tweens::manager() {
    if (g_manager == nullptr) {
        throw std::logic_error("no tween manager is running");
    }
    return *g_manager;
}

// Returns the previous manager so that a caller can put it back later; passing null leaves none
// installed, and manager() then throws.
TweenManager* Tweens::install(TweenManager* manager) {
    return std::exchange(g_manager, manager);
}

bool Tweens::isTargetLive(TargetId target) {
    return core::ObjectTable::resolveCurrent(core::ObjectId::fromPacked(target)) != nullptr;
}

TweenBuilder<math::Vector3> Tweens::move(core::Transform& transform, math::Vector3 end,
                                         float duration) {
    core::Transform* t = &transform;
    return manager()
        .to<math::Vector3>([t] { return t->position(); },
                           [t](math::Vector3 p) { t->setPosition(p); }, end, duration)
        .target(targetOf(transform));
}

TweenBuilder<float> Tweens::moveAxis(core::Transform& transform, Axis axis, float end,
                                     float duration) {
    core::Transform* t = &transform;
    // The enum order X, Y, Z gives the component index 0, 1, 2.
    int i = static_cast<int>(axis);
    return manager()
        .to<float>([t, i] { return t->position()[i]; },
                   [t, i](float v) {
                       // The position is read afresh on every step and only one component
                       // replaced, so tweens on different axes of one transform can run together
                       // without undoing each other.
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

TweenBuilder<math::Vector3> Tweens::scale(core::Transform& transform, math::Vector3 end,
                                          float duration) {
    core::Transform* t = &transform;
    return manager()
        .to<math::Vector3>([t] { return t->localScale(); },
                           [t](math::Vector3 s) { t->setLocalScale(s); }, end, duration)
        .target(targetOf(transform));
}

} // namespace engine::tween
