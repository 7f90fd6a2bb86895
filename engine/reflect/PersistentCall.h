#pragma once

#include "engine/object/ObjectId.h"
#include "engine/reflect/Value.h"

#include <cstdint>

namespace engine::reflect {

class MethodInfo;

// One call an EditorEvent makes that was bound in data: an operation of a target object,
// resolved by name on the target's class when the binding was made.
struct PersistentCall {
    enum class Mode : std::uint8_t {
        NoArgument, // the operation takes no argument (or only defaulted ones)
        Fixed,      // called with `argument`
        Dynamic,    // called with the event's own arguments
    };

    object::ObjectId target;
    const MethodInfo* method = nullptr;
    Mode mode = Mode::NoArgument;
    Value argument;
};

} // namespace engine::reflect
