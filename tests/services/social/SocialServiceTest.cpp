/*
 * Checks that the social service answers initialize() after the call has returned, from the frame
 * loop if an engine world exists and otherwise from pump(). Whether the answer is yes depends on a
 * configured, non-empty app id. The service is static, so each test shuts it down at both ends.
 */
#include "services/social/SocialService.h"

#include "engine/log/LogCapture.h"
#include "engine/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace services::social {
namespace {

using engine::log::ScopedLogCapture;
using engine::log::Severity;

class SocialServiceTest : public engine::testing::EngineFixture {
protected:
    static constexpr const char* kAppId = "app-1234567890";

    SocialServiceTest() { SocialService::shutdown(); }
    ~SocialServiceTest() override { SocialService::shutdown(); }
};

TEST_F(SocialServiceTest, CompletionArrivesFromTheFrameLoopNotInsideTheCall) {
    const struct {
        std::vector<std::string> appIds;
        // A list holding only an empty id fails just like an empty list.
        bool succeeded;
    } cases[] = {{{kAppId}, true}, {{}, false}, {{""}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.succeeded);
        // Without this the success of the first case would carry over, and the later ones would
        // start initialised.
        SocialService::shutdown();
        SocialService::configure({c.appIds});
        std::vector<bool> answers;
        SocialService::initialize([&](bool ok) { answers.push_back(ok); });
        EXPECT_TRUE(answers.empty());
        EXPECT_FALSE(SocialService::isInitialized());
        frames(1);
        EXPECT_EQ(answers, std::vector<bool>{c.succeeded});
        EXPECT_EQ(SocialService::isInitialized(), c.succeeded);
        frames(2);
        EXPECT_EQ(answers.size(), 1u) << "answered once";
    }
}

TEST_F(SocialServiceTest, EveryRequestIsAnsweredAndAFailedOneCanBeRetried) {
    std::vector<std::string> answers;
    // No app id is configured, so both waiting requests fail; each gets its own answer, in the
    // order of the calls.
    SocialService::initialize([&](bool ok) { answers.push_back(ok ? "a:yes" : "a:no"); });
    SocialService::initialize([&](bool ok) { answers.push_back(ok ? "b:yes" : "b:no"); });
    frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"a:no", "b:no"}));

    // A failure is not final: the new id takes effect without a shutdown in between.
    SocialService::configure({{kAppId}});
    SocialService::initialize([&](bool ok) { answers.push_back(ok ? "c:yes" : "c:no"); });
    frames(1);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2], "c:yes");

    SocialService::initialize([&](bool ok) { answers.push_back(ok ? "d:yes" : "d:no"); });
    frames(1);
    EXPECT_EQ(answers.back(), "d:yes") << "an initialised service answers yes";
}

TEST_F(SocialServiceTest, ACompletionThatAlwaysRetriesWaitsAFramePerTry) {
    int tries = 0;
    // The lambda refers to the variable that holds it, so retry has to outlive the frames run
    // below.
    std::function<void(bool)> retry = [&](bool ok) {
        ++tries;
        if (!ok) {
            // Made while an answer is being delivered, this request must wait for the next frame.
            // Served in the same one it would loop forever; as it is, three frames give three
            // tries.
            SocialService::initialize(retry);
        }
    };
    SocialService::initialize(retry);
    frames(3);
    EXPECT_EQ(tries, 3);
}

TEST_F(SocialServiceTest, ActivationOnlyOnceInitialised) {
    ScopedLogCapture log;
    EXPECT_FALSE(SocialService::activateApp());
    EXPECT_FALSE(SocialService::activateApp());
    EXPECT_EQ(log.count(Severity::Warning), 1u);

    SocialService::configure({{kAppId}});
    SocialService::initialize([](bool ok) {
        if (ok) {
            // Counts as an activation only if the service is already marked initialised when the
            // completion runs. The two refused calls above must not count, hence the 1 below.
            SocialService::activateApp();
        }
    });
    frames(1);
    EXPECT_EQ(SocialService::activationCount(), 1u);
    for (const auto& entry : log.entries()) {
        EXPECT_EQ(entry.message.find(kAppId), std::string::npos) << entry.message;
    }
}

TEST(SocialServiceWithoutWorld, PumpDelivers) {
    // With a world present, its frame loop could deliver the answer, and the test would say
    // nothing about pump().
    ASSERT_EQ(engine::core::World::currentOrNull(), nullptr);
    SocialService::shutdown();
    SocialService::configure({{"app-1234567890"}});
    bool answered = false;
    SocialService::initialize([&](bool ok) { answered = ok; });
    EXPECT_FALSE(answered);
    SocialService::pump();
    EXPECT_TRUE(answered);
    SocialService::shutdown();
}

} // namespace
} // namespace services::social
