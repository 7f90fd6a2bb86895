/*
 * Calls report methods on the kit's internal analytics object and reads back what each one left in
 * the two service queues. A KitLaunch on an empty data folder supplies the running kit, and the
 * tests compare the last queued entry of the analytics and attribution services, or a queue's
 * length when nothing may arrive. Ad reports reach both services, a consent result reaches
 * attribution alone, and a report still reaches analytics after the attribution object is
 * destroyed.
 */
#include "publisher-kit/Internal/Analytics/AnalyticsManager.h"
#include "publisher-kit/Internal/Analytics/AttributionManager.h"
#include "publisher-kit/Internal/CorvaneInternal.h"
#include "tests/publisher-kit/Analytics/KitLaunch.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kit_analytics_test {
namespace {

using Corvane::Internal::CorvaneInternal;
using Corvane::Internal::Analytics::AnalyticsManager;
using nlohmann::json;

TEST(AdReportsTest, EveryAdapterHearsEachAdReport) {
    using Report = void (AnalyticsManager::*)(const std::string&, const std::string&,
                                              const std::string&, const std::string&);
    // Attribution values expected on top of the placement. The revenue stays the text "0.0123" and
    // is not turned into a number.
    const json withRevenue = {{"af_revenue", "0.0123"},
                              {"af_ad_unit_identifier", "unit-a"},
                              {"af_country_code", "FR"},
                              {"af_network_name", "net-b"}};
    const struct {
        const char* name;
        Report report;
        const char* impressionData;
        const char* analyticsEvent;
        const char* attributionEvent;
        const char* placement;
    } cases[] = {
        {"interstitial", &AnalyticsManager::InterstitialShowed, "0.0123", "ad:Show:Interstitial",
         "af_ads_watched", "INTERSTITIAL"},
        {"rewarded", &AnalyticsManager::RewardVideoValidated, "0.0123", "ad:Show:RewardedVideo",
         "af_ads_watched", "REWARD_VIDEO"},
        {"banner", &AnalyticsManager::BannerLoaded, "0.0123", "ad:Show:Banner",
         "af_ads_banner_watched", "BANNER"},
        {"banner without impression data", &AnalyticsManager::BannerLoaded, "", "ad:Show:Banner",
         "af_ads_banner_watched", "BANNER"},
    };
    climb::test::TempDir data("kit-ads");
    KitLaunch launch(data.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (CorvaneInternal::Analytics()->*c.report)(c.impressionData, "unit-a", "FR", "net-b");
        // The launch has already queued its own install and session events, so the report under
        // test is looked up at the end of the queue.
        EXPECT_EQ(KitLaunch::analyticsEvents().back(), c.analyticsEvent);
        const json event = KitLaunch::attributionEvents().back();
        EXPECT_EQ(event["name"], c.attributionEvent);
        json expected = {{"af_placement", c.placement}};
        // With empty impression data the event carries af_placement alone, although the unit,
        // country and network are still passed in.
        if (c.impressionData[0] != '\0') {
            expected.update(withRevenue);
        }
        EXPECT_EQ(event["values"], expected);
    }
}

TEST(AdReportsTest, ConsentResultGoesToAttributionOnly) {
    climb::test::TempDir data("kit-att");
    KitLaunch launch(data.path());
    // Counted after the launch, so the start-up events do not hide an extra one.
    const std::size_t analyticsBefore = KitLaunch::analyticsEvents().size();
    CorvaneInternal::Analytics()->SendAttResult("authorized");
    EXPECT_EQ(KitLaunch::analyticsEvents().size(), analyticsBefore);
    const json event = KitLaunch::attributionEvents().back();
    EXPECT_EQ(event["name"], "af_optin_att2");
    EXPECT_EQ(event["values"], json({{"af_value", "authorized"}}));
}

TEST(AdReportsTest, ADestroyedAttributionObjectIsSkipped) {
    climb::test::TempDir data("kit-attribution-gone");
    KitLaunch launch(data.path());
    // Kept only to reach its scene object; the pointer is not used after the destroy.
    auto* attribution =
        launch.engine().world().findFirst<Corvane::Internal::Analytics::AttributionManager>();
    ASSERT_NE(attribution, nullptr);
    launch.engine().world().destroy(attribution->sceneObject());
    launch.frames(1);
    const std::size_t before = KitLaunch::attributionEvents().size();
    CorvaneInternal::Analytics()->BannerLoaded("", "", "", "");
    EXPECT_EQ(KitLaunch::attributionEvents().size(), before);
    EXPECT_EQ(KitLaunch::analyticsEvents().back(), "ad:Show:Banner");
    // A launch registers two adapters, so one left means the destroyed object is no longer listed.
    EXPECT_EQ(CorvaneInternal::Analytics()->Adapters().size(), 1u);
}

} // namespace
} // namespace kit_analytics_test
