#pragma once

#include "CorvaneTools/core/DesignPatterns/Singleton.h"
#include "CorvaneTools/remote-config/Backends.h"
#include "CorvaneTools/remote-config/RemoteConfig.h"
#include "engine/device/CallbackList.h"

#include <functional>
#include <vector>

namespace CorvaneTools::EasyRemoteConfigs {

// Holds the remote values of the program. Initialize() collects every static field marked
// with RemoteConfigAttribute and every static operation marked with
// OnRemoteConfigsUpdatedAttribute from the type registry, fetches a text per key from the
// analytics service's remote configuration, writes the values into the fields, runs the
// reactions and reports each value and the A/B test assignment as design events. Later
// updates of the remote configuration repeat the fetch. With forceDebug the editor-set
// debugRemoteConfigs replace the backend.
//
// A singleton with the default rules: Instance() finds the holder in the loaded scenes or
// creates one on a new object named after the class; it persists across scene loads and a
// second holder removes itself.
class EasyRemoteConfig : public Core::DesignPatterns::Singleton<EasyRemoteConfig> {
public:
    CLIMB_REFLECTED(EasyRemoteConfig);

    void Initialize();
    // Runs the callback now when a fetch has completed, else at the end of every fetch.
    void WhenRemoteConfigFetched(std::function<void()> callback);

    // Steps of Initialize(), public for tools and tests.
    void RegisterRemoteConfigsAttributes();
    void OnRemoteConfigsUpdatedEvent();
    void RemoteConfigFetched();

    // Editor-set.
    bool initializeAtStart = false;
    Backends backend = Backends::AnalyticsService;
    bool forceDebug = false;
    std::vector<RemoteConfig> debugRemoteConfigs;

    // Collected by Initialize().
    std::vector<RemoteConfig> remoteConfigs;
    std::vector<std::function<void()>> onRemoteConfigsUpdateds;
    // Listeners for completed fetches (WhenRemoteConfigFetched); never emptied.
    std::vector<std::function<void()>> whenRemoteConfigFetched;
    bool isRemoteConfigFetched = false;

protected:
    void onStart() override;
    void onDestroy() override;

private:
    void subscribeToBackend();
    void unsubscribeFromBackend();

    engine::device::SubscriptionId backendSubscription_ = 0;
};

} // namespace CorvaneTools::EasyRemoteConfigs
