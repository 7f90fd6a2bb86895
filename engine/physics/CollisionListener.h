#pragma once

#include "engine/physics/Contact.h"

namespace engine::physics {

class Collider;

// Mix-in for components that want contact and trigger callbacks: derive a component from both
// core::Component and CollisionListener and override what you need.
//
// Who is called: the listener components of the collider's own scene object and, when the
// collider sits on a child of its body's object, those of the body's object too (each
// component once). Both sides of a pair are called. Only components that are active, enabled
// and not being destroyed receive calls.
//
// When: right after the physics step that started or ended the pair, on the main thread (a pair
// ends once it has not touched for two steps in a row). A collider that leaves the simulation
// (disabled, deactivated, destroyed) ends its pairs at once, from inside that call, so
// listeners see the end while both colliders still exist. A side hears an end only if it heard
// the begin.
class CollisionListener {
public:
    virtual ~CollisionListener() = default;

    // Once when two solid colliders start touching, and once when they stop.
    virtual void onContactBegin(const Contact&) {}
    virtual void onContactEnd(const Contact&) {}
    // Once when a trigger and another collider start overlapping, and once when they stop.
    // `other` is the collider on the far side of the pair.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}

protected:
    CollisionListener() = default;
    CollisionListener(const CollisionListener&) = default;
    CollisionListener& operator=(const CollisionListener&) = default;
};

} // namespace engine::physics
