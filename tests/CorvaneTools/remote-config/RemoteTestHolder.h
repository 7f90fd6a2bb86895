#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace CorvaneTools::EasyRemoteConfigs::test {

// The one class of this test binary with remote values and reactions.
class RemoteTestHolder : public engine::core::Component {
public:
    CLIMB_REFLECTED(RemoteTestHolder);

    static inline std::string Mode = "A";
    static inline float Speed = 1.5f;
    static inline int Lives = 3;
    static inline bool Hard = false;
    static inline std::string ModeCopy = "A"; // a second field under the key "Mode"
    static inline double Precise = 0.25;      // a type remote texts never change
    static inline int Unmarked = 7;

    // What the reactions saw, in call order.
    static inline std::vector<std::string> seen;
    static void OnRemoteFetched();
    static void AfterRemoteFetched();

    static void reset();
    // Registers the class (and the toolkit's types) with the type registry.
    static void registerTypes();
};

} // namespace CorvaneTools::EasyRemoteConfigs::test
