/*
 * Gives physics tests a ready engine with a physics world, helpers that put objects, floors and
 * boxes into it, and a component that writes down contact and trigger callbacks. A test makes its
 * objects, runs frames, then compares body state or the recorder's log with what it expects. The
 * log keeps the order of arrival, so tests can compare sequences as well as counts.
 */
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "tests/engine/support/EngineFixture.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::testing {

// Records the callbacks its object receives as "begin <other object>", "end ...", "enter ...",
// "exit ...". Hooks let a test act from inside a callback.
class Recorder : public core::Component, public physics::CollisionListener {
public:
    std::vector<std::string> log;
    // Copies of the contacts, in the order of the "begin" entries. Clearing the log does not clear
    // them.
    std::vector<physics::Contact> begins;
    std::function<void(const physics::Contact&)> onBegin;
    std::function<void(physics::Collider&)> onEnter;

    // Matches whole entries: "begin floor" does not count "begin floor2".
    int count(std::string_view entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

protected:
    bool receivesFrameSteps() const override { return false; }

    void onContactBegin(const physics::Contact& contact) override {
        log.push_back("begin " + contact.otherCollider->sceneObject().name());
        begins.push_back(contact);
        // Runs after the entry is logged, so a hook finds its own callback in the log, and the
        // other object's name has been read before the hook can change anything.
        if (onBegin) {
            onBegin(contact);
        }
    }
    void onContactEnd(const physics::Contact& contact) override {
        log.push_back("end " + contact.otherCollider->sceneObject().name());
    }
    void onTriggerEnter(physics::Collider& other) override {
        log.push_back("enter " + other.sceneObject().name());
        if (onEnter) {
            onEnter(other);
        }
    }
    void onTriggerExit(physics::Collider& other) override {
        log.push_back("exit " + other.sceneObject().name());
    }
};

// Names parameterised cases after their `name` field.
struct CaseName {
    // Works for any parameter type whose name converts to a string. GoogleTest needs these names
    // to be unique within a suite and made of letters, digits or underscores.
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& test) const {
        return test.param.name;
    }
};

// An engine whose frames are one 0.02 s physics step each, with a physics world attached.
class PhysicsFixture : public EngineFixture {
protected:
    static constexpr float kStep = 0.02f;

    // The clock and the fixed step must agree for a frame to hold exactly one step. The fixed step
    // is static and so shared between tests, which is why it is set again for each one.
    PhysicsFixture() {
        engine_.setClock(std::make_unique<time::FixedStepClock>(kStep));
        time::Time::setFixedDeltaTime(kStep);
        physics_.attach(engine_.world());
    }

    using Vector3 = math::Vector3;

    core::SceneObject& object(const std::string& name, const Vector3& position,
                              core::Transform* parent = nullptr) {
        core::SceneObject& made = world().createSceneObject(name, nullptr, parent);
        // A world position, set after parenting: a child made at x = 3 under a parent at x = 1
        // ends up at 3, not 4.
        made.transform().setPosition(position);
        return made;
    }
    // A static 20 x 1 x 20 slab whose top is at `top`.
    core::SceneObject& floor(const std::string& name = "floor", float top = 0.0f) {
        // The slab is 1 thick, so its centre lies half a unit below the top: top = 2 puts it at
        // 1.5.
        core::SceneObject& slab = object(name, {0.0f, top - 0.5f, 0.0f});
        slab.addComponent<physics::BoxCollider>(Vector3{20.0f, 1.0f, 20.0f});
        return slab;
    }
    physics::Rigidbody& box(const std::string& name, const Vector3& position,
                            const Vector3& size = {1.0f, 1.0f, 1.0f}) {
        core::SceneObject& made = object(name, position);
        auto& body = made.addComponent<physics::Rigidbody>();
        made.addComponent<physics::BoxCollider>(size);
        return body;
    }

    // Declared in the derived class, so it is destroyed before the engine held by the base.
    physics::PhysicsWorld physics_;
};

} // namespace engine::testing
