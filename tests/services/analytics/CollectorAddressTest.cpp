#include "services/analytics/CollectorAddress.h"

#include "tests/services/analytics/AnalyticsServiceFixture.h"
#include "tests/services/analytics/LoopbackCollector.h"

#include <gtest/gtest.h>

namespace services::analytics {
namespace {

using engine::log::ScopedLogCapture;
using engine::log::Severity;

TEST(CollectorAddressTest, AcceptsHttpsAnywhereAndPlainHttpOnlyToThisMachine) {
    for (const char* url :
         {"https://collector.example/events", "https://203.0.113.9:8443/",
          "https://[2001:db8::1]/e?app=climb", "http://127.0.0.1:8080/collect", "http://127.1.2.3/",
          "http://localhost:9000/e", "http://LocalHost/e", "http://[::1]:9000/e"}) {
        EXPECT_EQ(CollectorAddress::problem(url), "") << url;
    }
}

TEST(CollectorAddressTest, RefusesMalformedAddressesOtherSchemesAndClearTextOverANetwork) {
    struct Case {
        const char* url;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"", "not a valid address"},
        {"collector.example/events", "not a valid address"},
        {"https://", "not a valid address"},
        {"https://collector example/", "not a valid address"},
        {"https://collector.example:99999/", "not a valid address"},
        {"ftp://127.0.0.1/events", "scheme \"ftp\" is not supported"},
        {"file:///tmp/events", "scheme \"file\" is not supported"},
        {"http://collector.example/events", "plain http is allowed only to this machine"},
        {"http://192.168.1.20:8080/collect", "plain http is allowed only to this machine"},
        {"http://127.0.0.1.nip.io/collect", "plain http is allowed only to this machine"},
        {"http://localhost.example/collect", "plain http is allowed only to this machine"},
        {"http://[::ffff:10.0.0.1]/collect", "plain http is allowed only to this machine"},
        {"https://user:secret@collector.example/", "must not carry a user name or password"},
        {"http://user@127.0.0.1/", "must not carry a user name or password"},
    };
    for (const Case& c : cases) {
        const std::string problem = CollectorAddress::problem(c.url);
        EXPECT_NE(problem.find(c.reasonPart), std::string::npos)
            << c.url << " gave \"" << problem << "\"";
        EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    }
}

class RefusedCollectorTest : public test::AnalyticsServiceFixture {};

TEST_F(RefusedCollectorTest, ARefusedAddressSendsNothingAndTheEventsStayQueued) {
    test::LoopbackCollector collector;
    AnalyticsSettings settings = baseSettings();
    std::string url = collector.url();
    url.insert(url.find("//") + 2, "user:pw@"); // reachable, but refused
    settings.collectorUrl = url;
    settings.flushInterval = std::chrono::milliseconds(0);
    ScopedLogCapture log;
    ASSERT_TRUE(start(settings));
    AnalyticsService::addDesignEvent("kept");
    for (int frame = 0; frame < 50; ++frame) {
        AnalyticsService::pump();
    }
    EXPECT_EQ(log.count(Severity::Error), 1u);
    EXPECT_TRUE(log.contains(Severity::Error, "Collector address refused"));
    EXPECT_EQ(AnalyticsService::uploadStats().batchesSent, 0u);
    EXPECT_TRUE(collector.requests().empty());
    EXPECT_EQ(AnalyticsService::queuedEventCount(), 1u);
}

} // namespace
} // namespace services::analytics
