#pragma once

#include <vector>

namespace engine::physics::detail {

class BodyRegistry;
class BulletWorld;
class ColliderRegistry;
class ContactTracker;
struct BodyRecord;
struct ColliderRecord;

// One world step: read the Transforms that moved, step Bullet, write the bodies' poses back,
// then find and report the contacts.
class WorldStepper {
public:
    WorldStepper(BulletWorld& bullet, BodyRegistry& bodies, ColliderRegistry& colliders,
                 ContactTracker& contacts);
    WorldStepper(const WorldStepper&) = delete;
    WorldStepper& operator=(const WorldStepper&) = delete;

    // Not re-entrant: a call from inside a callback is refused with an error in the log.
    void step(float fixedStep);
    // Brings the simulation up to date with the Transforms and layers (before a step or query).
    void flush();
    void markLayersDirty() { layersDirty_ = true; }

private:
    void syncBody(BodyRecord& body);
    void syncStandalone(ColliderRecord& collider);
    void writeBack();
    void collectContacts();

    BulletWorld& bullet_;
    BodyRegistry& bodies_;
    ColliderRegistry& colliders_;
    ContactTracker& contacts_;
    std::vector<BodyRecord*> written_;
    bool layersDirty_ = false;
    // Some dynamic body sleeps: moving static colliders must wake bodies around them.
    bool anySleeping_ = true;
    bool stepping_ = false;
};

} // namespace engine::physics::detail
