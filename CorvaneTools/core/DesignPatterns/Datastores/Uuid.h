#pragma once

#include <string>

namespace CorvaneTools::Core::DesignPatterns::Datastores {

class Uuid {
public:
    // A fresh random (version 4) UUID as 36 lower-case characters, "xxxxxxxx-xxxx-4xxx-yxxx-
    // xxxxxxxxxxxx". Drawn from the machine's entropy, not the engine's seeded source: these
    // name new elements and save files, which must not repeat between runs with one seed.
    static std::string newV4Text();
};

} // namespace CorvaneTools::Core::DesignPatterns::Datastores
