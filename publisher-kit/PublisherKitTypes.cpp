/*
 * Registers the kit's reflected types in one pass: first the user-interface and service types,
 * then the kit's own constants, configuration, advertisement, attribution and public component
 * types. A newly reflected class of the kit has to be added to one of these lists.
 */
#include "publisher-kit/PublisherKitTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/UiTypes.h"
#include "publisher-kit/CorvaneCustomConstants.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementAdapterKind.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementSetting.h"
#include "publisher-kit/Internal/Advertisement/DebugInterstitial.h"
#include "publisher-kit/Internal/Advertisement/HideButton.h"
#include "publisher-kit/Internal/Advertisement/InterstitialDebugType.h"
#include "publisher-kit/Internal/Analytics/AttributionManager.h"
#include "publisher-kit/Internal/Configuration/ConfigType.h"
#include "publisher-kit/Internal/Configuration/GameConfiguration.h"
#include "publisher-kit/Internal/Configuration/GameInfos.h"
#include "publisher-kit/Internal/Configuration/GameStateDto.h"
#include "publisher-kit/Internal/Configuration/VersionRange.h"
#include "publisher-kit/PomelSDK/Advertisement/AdvertisementManager.h"
#include "publisher-kit/PomelSDK/Analytics/AnalyticsManager.h"
#include "publisher-kit/PomelSDK/CorvaneSDK.h"
#include "publisher-kit/PomelSDK/CrossPromotion.h"
#include "services/ServiceTypes.h"

namespace Corvane {

void registerPublisherKitTypes() {
    // The kit's templates are user-interface objects.
    engine::ui::registerUiTypes();
    // The kit uses the service layer's types as well: SetupSDK adds an AnalyticsPump, which is
    // registered by this call.
    services::registerServiceTypes();
    engine::reflect::registerTypes<CorvaneCustomConstants>();
    using namespace Internal::Configuration;
    // Each using directive stays in force to the end of the function, so the names of all these
    // namespaces are visible together further down.
    engine::reflect::registerTypes<ConfigType, GameConfiguration, VersionRange, GameInfos,
                                   GameStateDto>();
    using namespace Internal::Advertisement;
    engine::reflect::registerTypes<AdvertisementAdapterKind, AdvertisementSetting,
                                   InterstitialDebugType, HideButton, DebugInterstitial>();
    engine::reflect::registerTypes<Internal::Analytics::AttributionManager>();
    using namespace PomelSDK;
    // The two managers are written with their path because Internal::Advertisement and
    // Internal::Analytics hold classes of the same names. The ones registered here are the public
    // components.
    engine::reflect::registerTypes<CorvaneSDK, CrossPromotion,
                                   PomelSDK::Advertisement::AdvertisementManager,
                                   PomelSDK::Analytics::AnalyticsManager>();
}

} // namespace Corvane
