#pragma once

#include "CorvaneTools/core/DesignPatterns/SingletonDataAsset.h"

namespace CorvaneTools::Core::BuildHelpers {

// The build tooling's record of the scripting symbols it manages, loaded at start-up from the
// packaged resource "ScriptingSymbolManaged". It has no fields and nothing reads it at run time.
class ScriptingSymbolManaged : public DesignPatterns::SingletonDataAsset<ScriptingSymbolManaged> {
public:
    CLIMB_REFLECTED(ScriptingSymbolManaged);

    static constexpr const char* kResourceName = "ScriptingSymbolManaged";
};

} // namespace CorvaneTools::Core::BuildHelpers
