#pragma once

#include "engine/core/Component.h"

namespace CorvaneTools::Core::DesignPatterns {

// The non-generic base of every SingletonAutoInitialize<T> (registered under the name
// "CorvaneTools.Core.DesignPatterns.SingletonAutoInitialize"): the start-up creation finds the
// concrete classes through it.
class SingletonAutoInitializeBase : public engine::core::Component {
public:
    CLIMB_REFLECTED(SingletonAutoInitializeBase);

    // Creates one instance of every registered concrete subclass, each on a new scene object
    // named with the class's full name and kept across scene loads. Runs once at start-up,
    // before the first scene; only classes already registered are found.
    static void createAll();

protected:
    SingletonAutoInitializeBase() = default;
};

} // namespace CorvaneTools::Core::DesignPatterns
