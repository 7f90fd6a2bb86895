#pragma once

#include "CorvaneTools/core/Attributes/ScriptExecutionOrderAttribute.h"
#include "CorvaneTools/core/DesignPatterns/SingletonAutoInitializeBase.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeBuilder.h"

namespace CorvaneTools::Core::DesignPatterns {

// A component of which one instance of every concrete class is created at start-up, before
// the first scene, and kept for the whole run (SingletonAutoInitializeBase::createAll). T is
// the concrete subclass; it must be registered with the type registry to be found:
//
//     class Device : public SingletonAutoInitialize<Device> {
//     public:
//         CLIMB_REFLECTED(Device);
//     };
//     CLIMB_REFLECT(Device) { type.base<SingletonAutoInitialize<Device>>(); }
//
// There is no duplicate handling: the most recently created instance is the one returned.
// Subclasses overriding onCreate() call this class's step first.
template <class T>
class SingletonAutoInitialize : public SingletonAutoInitializeBase {
public:
    CLIMB_REFLECTED(SingletonAutoInitialize);

    static constexpr int kExecutionOrder =
        Attributes::ScriptExecutionOrderAttribute(-1100).ExecutionOrder;

    // Never creates anything.
    static engine::object::Ref<T> Instance() { return _instance; }

    ~SingletonAutoInitialize() override {
        // The registration must not outlive its object (ids are reused by the next engine).
        if (!_instance.id().isNone() && _instance.id() == id()) {
            _instance.reset();
        }
    }

protected:
    SingletonAutoInitialize() = default;

    void onCreate() override { _instance = static_cast<T*>(this); }

private:
    static inline engine::object::Ref<T> _instance;
};

template <class T>
void SingletonAutoInitialize<T>::reflect(
    engine::reflect::TypeBuilder<SingletonAutoInitialize>& type) {
    type.template base<SingletonAutoInitializeBase>().abstract();
}

} // namespace CorvaneTools::Core::DesignPatterns
