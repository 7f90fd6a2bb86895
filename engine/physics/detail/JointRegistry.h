#pragma once

#include "engine/physics/detail/JointRecord.h"

#include <memory>
#include <vector>

namespace engine::physics {
class Joint;
class PhysicsWorld;
} // namespace engine::physics

namespace engine::physics::detail {

class BulletWorld;

// The Joints in the simulation: connected as Bullet constraints while both their bodies are
// in, with the relative pose of their first connection.
class JointRegistry {
public:
    JointRegistry(PhysicsWorld& owner, BulletWorld& bullet);
    JointRegistry(const JointRegistry&) = delete;
    JointRegistry& operator=(const JointRegistry&) = delete;

    void add(Joint& joint);
    void remove(Joint& joint);
    void limitsChanged(Joint& joint);
    void frameChanged(Joint& joint);
    // Takes every constraint out of the Bullet world and unlinks its component (the world
    // goes), then drops the records.
    void release();
    void clear();

    void connect(JointRecord& joint);
    void disconnect(JointRecord& joint);
    // Connects the joints whose bodies have all entered by now.
    void connectPending();

    int connectedCount() const;

private:
    void applyLimits(JointRecord& joint);

    PhysicsWorld& owner_;
    BulletWorld& bullet_;
    std::vector<std::unique_ptr<JointRecord>> joints_;
};

} // namespace engine::physics::detail
