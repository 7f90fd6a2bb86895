#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/CollisionListener.h"
#include "engine/reflect/Reflected.h"
#include "engine/render/ParticleSystem.h"

namespace demo {

// On a trigger volume: counts the bodies inside and fires a particle burst when one enters.
class TriggerBurst : public engine::core::Component, public engine::physics::CollisionListener {
public:
    CLIMB_REFLECTED(TriggerBurst);
    engine::object::Ref<engine::render::ParticleSystem> burst;

    int inside() const { return inside_; }
    int entered() const { return entered_; }

    void onTriggerEnter(engine::physics::Collider& other) override;
    void onTriggerExit(engine::physics::Collider& other) override;

private:
    int inside_ = 0;
    int entered_ = 0;
};

} // namespace demo
