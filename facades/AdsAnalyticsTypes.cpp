/*
 * Hands the advertisement and analytics facade classes to the engine's type registry, in one batch
 * per namespace. installAdsAnalyticsStartup() runs it before installing the toolkit's hooks, which
 * look classes up in that registry.
 */
#include "facades/AdsAnalyticsTypes.h"

#include "engine/reflect/Reflect.h"
#include "facades/Advertisement.h"
#include "facades/Advertisements/RewardedButtons/ButtonYesNoRewarded.h"
#include "facades/Advertisements/RewardedButtons/RewardedButton.h"
#include "facades/Advertisements/RewardedButtons/RewardedButtonSwitchSprite.h"
#include "facades/Advertisements/RewardedButtons/RotationDirections.h"
#include "facades/Analyticss/AnalyticsTime.h"
#include "facades/IntegrationChecker.h"
#include "facades/IntegrationCheckers/Info.h"
#include "facades/IntegrationCheckers/Panel.h"
#include "facades/IntegrationCheckers/Title.h"
#include "facades/LoadingAdsBackground.h"

namespace CorvaneTools {

// Each using-directive stays in force to the closing brace, so later batches also see the earlier
// namespaces; a class name present in two of them would become ambiguous here.
void registerAdsAnalyticsTypes() {
    using namespace PomelManager;
    engine::reflect::registerTypes<Advertisement, LoadingAdsBackground>();
    using namespace PomelManager::Advertisements::RewardedButtons;
    engine::reflect::registerTypes<RotationDirections, RewardedButton, RewardedButtonSwitchSprite,
                                   ButtonYesNoRewarded>();
    using namespace PomelManager::Analyticss;
    // Without this entry the toolkit's start-up hook would not find AnalyticsTime to create it.
    engine::reflect::registerTypes<AnalyticsTime>();
    using namespace PomelManager::IntegrationCheckers;
    engine::reflect::registerTypes<Title, Info, Panel, IntegrationChecker>();
}

} // namespace CorvaneTools
