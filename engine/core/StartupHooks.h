#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine::core {

// Work that runs once when the game starts, before its first scene is loaded: the layers above
// the engine create their persistent objects and load their settings here. Hooks run in the
// order they were added, but no hook may rely on another having run. Layers add theirs from
// one explicit set-up function each (static initialisers of a static library may never run).
class StartupHooks {
public:
    static void add(std::string name, std::function<void()> hook);
    // Runs every hook added so far, once each; a hook that throws is logged and the others
    // still run. Hooks added later run at the next call.
    static void runPending();
    static bool has(const std::string& name);
    // Forgets every hook (tests).
    static void clear();

private:
    struct Hook {
        std::string name;
        std::function<void()> run;
        bool done = false;
    };
    static std::vector<Hook>& hooks();
};

} // namespace engine::core
