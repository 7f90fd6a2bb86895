/*
 * Sends the kit's install, session, consent and ad reports to the static AttributionService as
 * named events with string values, and only logs level and custom reports. Initialize() registers
 * this component as the service's receiver, each update then pumps the service, and onDestroy()
 * takes the receiver back out. The three ad reports share adWatched(), differing only in event
 * name and placement.
 */
#include "publisher-kit/Internal/Analytics/AttributionManager.h"

#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "publisher-kit/Internal/Configuration/GameInfos.h"
#include "publisher-kit/Internal/CorvaneInternal.h"
#include "services/attribution/AttributionService.h"

namespace Corvane::Internal::Analytics {

using engine::log::Log;
using services::attribution::AttributionService;
using services::attribution::EventValues;

// Only the engine component base is registered; the two interfaces this class also implements are
// not part of its reflected type.
CLIMB_REFLECT(AttributionManager) {
    type.base<engine::core::Component>();
}

// Has no guard against a second call, so the caller must see to it that this runs once. Without a
// configuration object both strings stay empty and the service is still started with them.
void AttributionManager::Initialize() {
    std::string apiKey;
    std::string appId;
    if (const Configuration::GameInfos* infos = CorvaneInternal::ConfigurationObject()) {
        const Configuration::GameConfiguration& configuration =
            infos->GetConfigurationForCurrentPlatform();
        apiKey = configuration.AttributionApiKey;
        appId = configuration.AttributionAppId;
    }
    // The service receives a raw pointer to this component, which onDestroy must withdraw. The app
    // id is set before start() so that it is in place when the service starts.
    AttributionService::initialize(apiKey, this);
    AttributionService::setAppId(appId);
    AttributionService::start();
    // Means that start() was called. A failure reported through onAttributionFailed does not clear
    // it.
    isInitialized_ = true;
}

// Empty impression data gives an event with the placement alone, and the ad unit, country and
// network are left out even if they were given. Otherwise the event carries five values, with the
// impression data passed on unparsed as the revenue.
void AttributionManager::adWatched(const char* eventName, const char* placement,
                                   const std::string& impressionData, const std::string& adUnit,
                                   const std::string& countryCode, const std::string& networkName) {
    EventValues values{{"af_placement", placement}};
    if (!impressionData.empty()) {
        values.emplace("af_revenue", impressionData);
        values.emplace("af_ad_unit_identifier", adUnit);
        values.emplace("af_country_code", countryCode);
        values.emplace("af_network_name", networkName);
    }
    AttributionService::sendEvent(eventName, values);
}

void AttributionManager::InterstitialShowed(const std::string& impressionData,
                                            const std::string& adUnit,
                                            const std::string& countryCode,
                                            const std::string& networkName) {
    adWatched("af_ads_watched", "INTERSTITIAL", impressionData, adUnit, countryCode, networkName);
}

void AttributionManager::RewardVideoValidated(const std::string& impressionData,
                                              const std::string& adUnit,
                                              const std::string& countryCode,
                                              const std::string& networkName) {
    adWatched("af_ads_watched", "REWARD_VIDEO", impressionData, adUnit, countryCode, networkName);
}

// Banners go out under their own event name, so they are not counted with the interstitials and
// rewarded videos, which share one.
void AttributionManager::BannerLoaded(const std::string& impressionData, const std::string& adUnit,
                                      const std::string& countryCode,
                                      const std::string& networkName) {
    adWatched("af_ads_banner_watched", "BANNER", impressionData, adUnit, countryCode, networkName);
}

// Keeps no record of having been sent: the once-per-installation rule has to be held by the
// caller.
void AttributionManager::ApplicationInstalled() {
    AttributionService::sendEvent("af_app_install2", {{"af_install", ""}});
}

void AttributionManager::ApplicationSession() {
    AttributionService::sendEvent("af_app_session", {{"af_session", ""}});
}

// The event name is fixed; the argument travels as its value.
void AttributionManager::SendAttResult(const std::string& eventName) {
    AttributionService::sendEvent("af_optin_att2", {{"af_value", eventName}});
}

void AttributionManager::notUsed(const char* report) {
    Log::info("[AttributionManager] {} is not used by the attribution service", report);
}

void AttributionManager::LevelStarted(const std::string&) {
    notUsed("LevelStarted");
}

void AttributionManager::LevelPassed(const std::string&, int) {
    notUsed("LevelPassed");
}

void AttributionManager::LevelFailed(const std::string&, int) {
    notUsed("LevelFailed");
}

void AttributionManager::CustomEvent(const std::string&) {
    notUsed("CustomEvent");
}

void AttributionManager::CustomEvent(const std::string&, float) {
    notUsed("CustomEvent");
}

// Only the install type is logged, or "unknown" when the key is absent; the other values are
// ignored.
void AttributionManager::onInstallAttribution(const EventValues& attribution) {
    const auto type = attribution.find("install_type");
    Log::info("[AttributionManager] Install attribution received ({})",
              type != attribution.end() ? type->second : std::string("unknown"));
}

void AttributionManager::onAttributionFailed(std::string_view reason) {
    Log::warning("[AttributionManager] The attribution service did not start: {}", reason);
}

void AttributionManager::onUpdate() {
    AttributionService::pump();
}

// Without this the service would keep a pointer to a destroyed component.
void AttributionManager::onDestroy() {
    AttributionService::removeReceiver(this);
}

} // namespace Corvane::Internal::Analytics
