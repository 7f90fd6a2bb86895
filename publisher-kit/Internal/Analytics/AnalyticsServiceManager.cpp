/*
 * Turns the kit's reports into calls on the static AnalyticsService: ad reports become ad events,
 * level reports progression events, and install, session and custom reports design events.
 * Initialize() hands over the platform's keys and sets the flag that level and custom reports
 * check; ad, install and session reports reach the service without checking it. The install and
 * session reports also keep their state in the preference store, so it outlasts a run.
 */
#include "publisher-kit/Internal/Analytics/AnalyticsServiceManager.h"

#include "engine/prefs/Prefs.h"
#include "publisher-kit/Internal/Configuration/GameInfos.h"
#include "publisher-kit/Internal/CorvaneInternal.h"
#include "services/analytics/AnalyticsService.h"

namespace Corvane::Internal::Analytics {

using engine::prefs::Prefs;
using services::analytics::AdAction;
using services::analytics::AdType;
using services::analytics::AnalyticsService;
using services::analytics::ProgressionStatus;

namespace {

// Fills both name arguments of an ad event, since the ad unit and network handed to the ad reports
// are not passed on.
constexpr std::string_view kDefaultAdName = "default";

} // namespace

// Repeat calls return early, so the service is given its keys once unless SetIsInitialized(false)
// clears the flag.
void AnalyticsServiceManager::Initialize() {
    if (isInitialized_) {
        return;
    }
    if (const Configuration::GameInfos* infos = CorvaneInternal::ConfigurationObject()) {
        const Configuration::GameConfiguration& configuration =
            infos->GetConfigurationForCurrentPlatform();
        AnalyticsService::initialize(configuration.AnalyticsGameKey,
                                     configuration.AnalyticsSecretKey);
    } else {
        // No keys to give: the service refuses, and says so.
        AnalyticsService::initialize();
    }
    // Set on both branches: it records that this method ran, not that the service accepted the
    // keys, which is why ApplicationInstalled asks the service itself.
    isInitialized_ = true;
}

void AnalyticsServiceManager::InterstitialShowed(const std::string&, const std::string&,
                                                 const std::string&, const std::string&) {
    AnalyticsService::addAdEvent(AdAction::Show, AdType::Interstitial, kDefaultAdName,
                                 kDefaultAdName);
}

void AnalyticsServiceManager::RewardVideoValidated(const std::string&, const std::string&,
                                                   const std::string&, const std::string&) {
    AnalyticsService::addAdEvent(AdAction::Show, AdType::RewardedVideo, kDefaultAdName,
                                 kDefaultAdName);
}

void AnalyticsServiceManager::BannerLoaded(const std::string&, const std::string&,
                                           const std::string&, const std::string&) {
    AnalyticsService::addAdEvent(AdAction::Show, AdType::Banner, kDefaultAdName, kDefaultAdName);
}

// With nothing stored, the default 1 lets the event out; once 0 is stored, later launches return
// at the check.
void AnalyticsServiceManager::ApplicationInstalled() {
    if (Prefs::getInt(kFirstLaunchKey, 1) != 1) {
        return;
    }
    AnalyticsService::addDesignEvent("FirstAppLaunch");
    // A service that refused its keys dropped the event: the first launch stays unreported
    // rather than being marked as reported.
    if (AnalyticsService::isInitialized()) {
        Prefs::setInt(kFirstLaunchKey, 0);
    }
}

void AnalyticsServiceManager::ApplicationSession() {
    // With nothing stored, 0 + 1 sends and stores 1, and the next call sends 2. The number is
    // stored whether or not the service took the event.
    const int session = Prefs::getInt(kSessionCountKey, 0) + 1;
    AnalyticsService::addDesignEvent("AppLaunch", session);
    Prefs::setInt(kSessionCountKey, session);
}

// The consent answer is not forwarded to this service; the interface still requires an override.
void AnalyticsServiceManager::SendAttResult(const std::string&) {}

void AnalyticsServiceManager::LevelStarted(const std::string& levelName) {
    if (isInitialized_) {
        AnalyticsService::addProgressionEvent(ProgressionStatus::Start, levelName);
    }
}

void AnalyticsServiceManager::LevelPassed(const std::string& levelName, int score) {
    if (isInitialized_) {
        AnalyticsService::addProgressionEvent(ProgressionStatus::Complete, levelName, score);
    }
}

void AnalyticsServiceManager::LevelFailed(const std::string& levelName, int score) {
    if (isInitialized_) {
        AnalyticsService::addProgressionEvent(ProgressionStatus::Fail, levelName, score);
    }
}

void AnalyticsServiceManager::CustomEvent(const std::string& eventName) {
    if (isInitialized_) {
        AnalyticsService::addDesignEvent(eventName);
    }
}

void AnalyticsServiceManager::CustomEvent(const std::string& eventName, float eventValue) {
    if (isInitialized_) {
        AnalyticsService::addDesignEvent(eventName, eventValue);
    }
}

} // namespace Corvane::Internal::Analytics
