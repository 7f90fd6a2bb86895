/*
 * Compares the stored version with the running one once, at creation, and tells the registered
 * callbacks about a difference. The three static fields are filled before the callbacks run, so a
 * callback can read them.
 */
#include "CorvaneTools/core/Helpers/AppVersion.h"

#include "engine/device/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Reflect.h"

namespace CorvaneTools::Core::Helpers {

CLIMB_REFLECT(AppVersion) {
    type.base<DesignPatterns::SingletonAutoInitialize<AppVersion>>();
}

void AppVersion::WhenUpdated(Delegate<const std::string&, const std::string&> callback) {
    whenUpdated.add(std::move(callback));
}

void AppVersion::onCreate() {
    SingletonAutoInitialize::onCreate();
    // With nothing stored yet the previous version reads as "0.0.0", so a first launch of version
    // 1.2.0 counts as an update.
    previousVersion = engine::prefs::Prefs::getString(kPreferenceKey, kDefaultVersion);
    currentVersion = engine::device::Application::version();
    hasBeenUpdated = previousVersion != currentVersion;
    if (hasBeenUpdated) {
        whenUpdated.invoke(previousVersion, currentVersion);
    }
    // Also drops a callback that was added by another callback during the invocation, without
    // running it.
    whenUpdated.clear();
    engine::prefs::Prefs::setString(kPreferenceKey, currentVersion);
}

} // namespace CorvaneTools::Core::Helpers
