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
    // Once a frame, after the engine's physics steps: interpolating bodies to their drawn poses
    // at the game clock's fraction of a step.
    void drawFrame();

private:
    // Whether this step runs in an engine frame, which draws interpolating bodies.
    static bool drawsPoses();
    void rememberStartPoses();
    // Puts dynamic bodies' Transforms at their drawn poses for `fraction` (1: the simulated
    // ones), parents first; bodies moved by code since the world's last write keep that pose.
    void showPoses(float fraction);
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
    // Some Transform shows a drawn pose; the fraction the last pose pass drew.
    bool anyDrawn_ = false;
    float shownFraction_ = 1.0f;
    // This step is drawn, and some body it moved interpolates.
    bool drawing_ = false;
    bool anyMoving_ = false;
};

} // namespace engine::physics::detail
