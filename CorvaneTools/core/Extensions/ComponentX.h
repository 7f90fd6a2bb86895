#pragma once

#include "engine/core/Component.h"

namespace CorvaneTools::Core::Extensions {

class ComponentX {
public:
    // When `comp` and `other` are of exactly the same class: copies every registered field of
    // that class (inherited ones included) from `other` onto `comp` and returns `comp` as a T;
    // otherwise copies nothing and returns null. A field whose copy fails logs
    // "GetCopyOf error" and the copy goes on with the next one. A class unknown to the type
    // registry has no fields to copy (an error says so).
    template <class T>
    static T* CopyFieldsOf(engine::core::Component& comp, const T& other) {
        if (!copyFields(other, comp)) {
            return nullptr;
        }
        return dynamic_cast<T*>(&comp);
    }

private:
    // False when the classes differ.
    static bool copyFields(const engine::core::Component& from, engine::core::Component& to);
};

} // namespace CorvaneTools::Core::Extensions
