#pragma once

#include "CorvaneTools/remote-config/Backends.h"
#include "CorvaneTools/remote-config/RemoteConfig.h"
#include "engine/core/Component.h"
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
// One instance for the run: reached through Instance(), which creates it when there is none;
// it persists across scene loads and a second instance removes itself.
class EasyRemoteConfig : public engine::core::Component {
public:
    CLIMB_REFLECTED(EasyRemoteConfig);
    static constexpr int kExecutionOrder = -1000;

    // The registered instance; created on a new scene object named after the class when
    // none exists.
    static EasyRemoteConfig* Instance();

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
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void subscribeToBackend();
    void unsubscribeFromBackend();

    engine::device::SubscriptionId backendSubscription_ = 0;
    static inline EasyRemoteConfig* instance_ = nullptr;
};

} // namespace CorvaneTools::EasyRemoteConfigs
