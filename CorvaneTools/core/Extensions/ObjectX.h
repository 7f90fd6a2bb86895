#pragma once

#include "engine/core/World.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace CorvaneTools::Core::Extensions {

class ObjectX {
public:
    // Requests the object's destruction (completed at the end of the frame) and returns none,
    // for `ref = ObjectX::SafeDestroy(ref);`. A dead or empty reference is left alone.
    // `forceImmediate` only mattered for edit-time tools; at run time destruction is always
    // deferred.
    template <class T>
    static engine::object::Ref<T> SafeDestroy(const engine::object::Ref<T>& obj,
                                              [[maybe_unused]] bool forceImmediate = false) {
        if (T* live = obj.get()) {
            engine::core::World::current().destroy(*live);
        }
        return nullptr;
    }
    template <class T>
    static engine::object::Ref<T> SafeDestroy(T* obj, bool forceImmediate = false) {
        return SafeDestroy(engine::object::Ref<T>(obj), forceImmediate);
    }
};

} // namespace CorvaneTools::Core::Extensions
