#pragma once

#include "CorvaneTools/core/Attributes/ScriptExecutionOrderAttribute.h"
#include "CorvaneTools/core/DesignPatterns/SingletonAutoInitialize.h"
#include "CorvaneTools/core/MulticastDelegate.h"

#include <string>

namespace CorvaneTools::Core::Helpers {

// Keeps the application's version across launches: on creation it compares the version of the
// previous launch (preference "AppVersion") with the running one and stores the running one.
class AppVersion : public DesignPatterns::SingletonAutoInitialize<AppVersion> {
public:
    CLIMB_REFLECTED(AppVersion);

    static constexpr int kExecutionOrder =
        Attributes::ScriptExecutionOrderAttribute(-1100).ExecutionOrder;
    static constexpr const char* kPreferenceKey = "AppVersion";
    static constexpr const char* kDefaultVersion = "0.0.0";

    static inline bool hasBeenUpdated = false;
    static inline std::string previousVersion;
    static inline std::string currentVersion;

    // Called with (previous version, current version) by the creation step when the version
    // changed, then emptied: a callback added after the creation step never runs.
    MulticastDelegate<const std::string&, const std::string&> whenUpdated;

    void WhenUpdated(Delegate<const std::string&, const std::string&> callback);

protected:
    void onCreate() override;
    bool receivesFrameSteps() const override { return false; }
};

} // namespace CorvaneTools::Core::Helpers
