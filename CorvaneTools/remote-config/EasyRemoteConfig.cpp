/*
 * Binds texts from remote configuration to static fields found through reflection. Initialize
 * first collects the marked fields and reactions, then takes values either from the debug list or
 * from the analytics service. Both routes write through RemoteConfig::SetValue and end in
 * RemoteConfigFetched, which runs the reactions before the listeners. The service route also
 * subscribes, so a later update enters at OnRemoteConfigsUpdatedEvent and repeats everything but
 * the collecting.
 */
#include "CorvaneTools/remote-config/EasyRemoteConfig.h"

#include "CorvaneTools/core/BuildHelpers/ScriptingSymbolAttribute.h"
#include "CorvaneTools/remote-config/OnRemoteConfigsUpdatedAttribute.h"
#include "CorvaneTools/remote-config/RemoteConfigAttribute.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "services/analytics/AnalyticsService.h"

#include <fmt/format.h>

namespace CorvaneTools::EasyRemoteConfigs {

using engine::log::Log;
using engine::reflect::TypeRegistry;
using services::analytics::AnalyticsService;

CLIMB_REFLECT(EasyRemoteConfig) {
    using Core::BuildHelpers::ScriptingSymbolAttribute;
    // Only the editor-set fields are registered; the collected lists and the fetched flag are
    // state of the run.
    type.base<Core::DesignPatterns::Singleton<EasyRemoteConfig>>()
        .typeAttr(ScriptingSymbolAttribute::kKey,
                  ScriptingSymbolAttribute("EASYREMOTECONFIG").toValue())
        .field("initializeAtStart", &EasyRemoteConfig::initializeAtStart)
        .field("backend", &EasyRemoteConfig::backend)
        .field("forceDebug", &EasyRemoteConfig::forceDebug)
        .field("debugRemoteConfigs", &EasyRemoteConfig::debugRemoteConfigs)
        .method("Initialize", &EasyRemoteConfig::Initialize);
}

void EasyRemoteConfig::onStart() {
    if (initializeAtStart) {
        Initialize();
    }
}

void EasyRemoteConfig::onDestroy() {
    Singleton::onDestroy();
    // Ends the subscription with the holder; the callback's own null check covers a call that
    // still arrives afterwards.
    unsubscribeFromBackend();
}

void EasyRemoteConfig::Initialize() {
    // Must come first: both routes below walk remoteConfigs, which is empty until the registry has
    // been scanned.
    RegisterRemoteConfigsAttributes();
    if (forceDebug) {
        Log::info(fmt::format("[EasyRemoteConfig] Initialize on DEBUG with {} remote configs",
                              remoteConfigs.size()));
        for (RemoteConfig& config : remoteConfigs) {
            // The first debug entry with the same key wins. A key without an entry keeps the text
            // read from its field, and a debug entry whose key no field carries is ignored.
            for (const RemoteConfig& replacement : debugRemoteConfigs) {
                if (replacement.key == config.key) {
                    config.SetValue(replacement.value);
                    break;
                }
            }
        }
        RemoteConfigFetched();
        // Debug mode returns before the backend is touched: no subscription is made and no design
        // events are sent.
        return;
    }
    const std::string* backendName =
        TypeRegistry::get<Backends>().enumeratorName(static_cast<std::int64_t>(backend));
    Log::info(fmt::format("[EasyRemoteConfig] Initialize on {} with {} remote configs",
                          backendName != nullptr ? *backendName : std::string("?"),
                          remoteConfigs.size()));
    if (backend == Backends::AnalyticsService) {
        // Values that are ready already are applied at once. The subscription follows in either
        // case, because the configuration may arrive or change later.
        if (AnalyticsService::isRemoteConfigsReady()) {
            OnRemoteConfigsUpdatedEvent();
        }
        subscribeToBackend();
    }
}

void EasyRemoteConfig::WhenRemoteConfigFetched(std::function<void()> callback) {
    if (isRemoteConfigFetched) {
        // Runs once and is not stored, so a callback registered after the first fetch doesn't hear
        // of later ones.
        if (callback) {
            callback();
        }
        return;
    }
    whenRemoteConfigFetched.push_back(std::move(callback));
}

void EasyRemoteConfig::RegisterRemoteConfigsAttributes() {
    // Emptying both lists lets Initialize() run again without doubling keys or reactions.
    remoteConfigs.clear();
    onRemoteConfigsUpdateds.clear();
    for (const engine::reflect::TypeInfo* type : TypeRegistry::all()) {
        for (const engine::reflect::FieldInfo& field : type->staticFields()) {
            if (const auto attribute = RemoteConfigAttribute::Of(field)) {
                // The entry keeps a pointer to the field's registry record for later writes, and
                // starts with the field's present value as text.
                remoteConfigs.emplace_back(attribute->Key(), attribute->Description(), &field,
                                           RemoteConfig::currentText(field));
            }
        }
        for (const engine::reflect::MethodInfo& method : type->staticMethods()) {
            if (OnRemoteConfigsUpdatedAttribute::IsOn(method)) {
                const engine::reflect::MethodInfo* reaction = &method; // lives for the run
                onRemoteConfigsUpdateds.push_back([reaction] { reaction->invokeStatic({}); });
            }
        }
    }
}

void EasyRemoteConfig::OnRemoteConfigsUpdatedEvent() {
    for (RemoteConfig& config : remoteConfigs) {
        config.SetValue(AnalyticsService::getRemoteConfigsValueAsString(config.key, config.value));
        // Sent after SetValue, so it reports the new text, even one that the field couldn't take:
        // "abc" for a Float field with key "speed" gives
        // "EasyRemoteConfig:RemoteConfigs:speed:abc" while the field stays unchanged.
        AnalyticsService::addDesignEvent("EasyRemoteConfig:RemoteConfigs:" + config.key + ":" +
                                         config.value);
    }
    AnalyticsService::addDesignEvent(
        "EasyRemoteConfig:ABTesting:" + AnalyticsService::getABTestingId() + ":" +
        AnalyticsService::getABTestingVariantId());
    RemoteConfigFetched();
}

void EasyRemoteConfig::RemoteConfigFetched() {
    // Reactions run while the flag is still false on the first fetch, so a listener that a
    // reaction registers is stored and called further down in this same fetch.
    for (const auto& reaction : onRemoteConfigsUpdateds) {
        try {
            reaction();
        } catch (const std::exception& e) {
            // One failing reaction must not keep the others from seeing the new values.
            Log::exception(e, "[EasyRemoteConfig] A remote configuration reaction failed");
        }
    }
    // Set before the listeners run: one that calls WhenRemoteConfigFetched gets its callback run
    // at once instead of growing the list.
    isRemoteConfigFetched = true;
    if (!whenRemoteConfigFetched.empty()) {
        // Walking a copy keeps the loop valid if a listener changes the public list.
        const std::vector<std::function<void()>> listeners = whenRemoteConfigFetched;
        for (const auto& listener : listeners) {
            if (listener) {
                listener();
            }
        }
    }
    Log::info("[EasyRemoteConfig] Remote configs fetched");
    for (const RemoteConfig& config : remoteConfigs) {
        Log::info("[EasyRemoteConfig] " + config.key + " -> " + config.value);
    }
}

void EasyRemoteConfig::subscribeToBackend() {
    if (backendSubscription_ != 0) {
        return; // one subscription per holder, however often Initialize() runs
    }
    // The lambda captures a reference rather than a bare pointer, so an update that arrives after
    // the holder is gone does nothing.
    const engine::object::Ref<EasyRemoteConfig> self(this);
    backendSubscription_ = AnalyticsService::onRemoteConfigsUpdated([self] {
        if (self) {
            self->OnRemoteConfigsUpdatedEvent();
        }
    });
}

void EasyRemoteConfig::unsubscribeFromBackend() {
    if (backendSubscription_ != 0) {
        AnalyticsService::removeRemoteConfigsListener(backendSubscription_);
        // Zero means no subscription, which makes a repeated call harmless and lets
        // subscribeToBackend() subscribe again.
        backendSubscription_ = 0;
    }
}

} // namespace CorvaneTools::EasyRemoteConfigs
