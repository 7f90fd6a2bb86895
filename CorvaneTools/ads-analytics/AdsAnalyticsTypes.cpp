/*
 * Hands the reflected classes of the advertisement and analytics side to the type registry, in
 * groups that follow their namespaces. It is a list of its own beside registerToolkitTypes(),
 * which does not name these classes, so a new class on this side has to be added here.
 */
#include "CorvaneTools/ads-analytics/AdsAnalyticsTypes.h"

#include "CorvaneTools/ads-analytics/Advertisement.h"
#include "CorvaneTools/ads-analytics/Advertisements/RewardedButtons/ButtonYesNoRewarded.h"
#include "CorvaneTools/ads-analytics/Advertisements/RewardedButtons/RewardedButton.h"
#include "CorvaneTools/ads-analytics/Advertisements/RewardedButtons/RewardedButtonSwitchSprite.h"
#include "CorvaneTools/ads-analytics/Advertisements/RewardedButtons/RotationDirections.h"
#include "CorvaneTools/ads-analytics/Analyticss/AnalyticsTime.h"
#include "CorvaneTools/ads-analytics/IntegrationChecker.h"
#include "CorvaneTools/ads-analytics/IntegrationCheckers/Info.h"
#include "CorvaneTools/ads-analytics/IntegrationCheckers/Panel.h"
#include "CorvaneTools/ads-analytics/IntegrationCheckers/Title.h"
#include "CorvaneTools/ads-analytics/LoadingAdsBackground.h"
#include "engine/reflect/Reflect.h"

namespace CorvaneTools {

void registerAdsAnalyticsTypes() {
    using namespace PomelManager;
    engine::reflect::registerTypes<Advertisement, LoadingAdsBackground>();
    using namespace PomelManager::Advertisements::RewardedButtons;
    engine::reflect::registerTypes<RotationDirections, RewardedButton, RewardedButtonSwitchSprite,
                                   ButtonYesNoRewarded>();
    using namespace PomelManager::Analyticss;
    // This has to happen before SingletonAutoInitializeBase::createAll() runs, which is why
    // installAdsAnalyticsStartup() calls this function directly and does not leave it to a hook.
    engine::reflect::registerTypes<AnalyticsTime>();
    using namespace PomelManager::IntegrationCheckers;
    engine::reflect::registerTypes<Title, Info, Panel, IntegrationChecker>();
}

} // namespace CorvaneTools
