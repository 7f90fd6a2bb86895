/*
 * Pins down the text format spoken with the collector: the exact body of a batch going out and the
 * reading of the acknowledgement coming back. No service or network is involved; both functions
 * are called directly with literal input.
 */
#include "services/analytics/CollectorProtocol.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <vector>

namespace services::analytics {
namespace {

TEST(CollectorProtocol, BatchBodyCarriesTheGameKeyAndEachEvent) {
    const std::vector<QueuedEvent> events = {
        {7, "sess", 1000, R"({"category":"design","event_id":"A"})"},
        {9, "sess", 2000, R"({"category":"ads","action":"Show"})"},
    };
    const std::string body = CollectorProtocol::batchBody("game-1", 5000, events);
    // The comparison is on the full text, so member order and spacing count. Each stored payload
    // appears as a nested object and not as a quoted string, and sequence numbers may have gaps,
    // as with 7 and 9.
    EXPECT_EQ(
        body,
        R"({"game_key":"game-1","sent_at":5000,"events":[)"
        R"({"seq":7,"session_id":"sess","time":1000,"event":{"category":"design","event_id":"A"}},)"
        R"({"seq":9,"session_id":"sess","time":2000,"event":{"category":"ads","action":"Show"}}]})");
    EXPECT_TRUE(nlohmann::json::accept(body));
    // No events still gives a valid body with an empty list.
    EXPECT_EQ(CollectorProtocol::batchBody("g", 1, {}),
              R"({"game_key":"g","sent_at":1,"events":[]})");
}

TEST(CollectorProtocol, Acknowledgements) {
    using Seqs = std::vector<std::int64_t>;
    // "accepted" is required, "rejected" may be absent and then reads as empty, and unknown
    // members are ignored. Numbers must be whole: 1.5 and the text "1" each make the entire answer
    // invalid.
    const struct {
        const char* body;
        bool valid;
        Seqs accepted;
        Seqs rejected;
        const char* problem;
    } cases[] = {
        {R"({"accepted":[1,2,3]})", true, {1, 2, 3}, {}, ""},
        {R"({"accepted":[],"rejected":[4]})", true, {}, {4}, ""},
        {R"({"accepted":[5],"extra":"ignored"})", true, {5}, {}, ""},
        {"", false, {}, {}, "the answer is not a JSON object"},
        {"OK", false, {}, {}, "the answer is not a JSON object"},
        {"[1,2]", false, {}, {}, "the answer is not a JSON object"},
        {R"({"rejected":[1]})", false, {}, {}, "no \"accepted\" list"},
        {R"({"accepted":1})", false, {}, {}, "\"accepted\" is not a list"},
        {R"({"accepted":["1"]})",
         false,
         {},
         {},
         "\"accepted\" holds something other than whole numbers"},
        {R"({"accepted":[1.5]})",
         false,
         {},
         {},
         "\"accepted\" holds something other than whole numbers"},
        {R"({"accepted":[],"rejected":{}})", false, {}, {}, "\"rejected\" is not a list"},
    };
    for (const auto& c : cases) {
        std::string problem;
        const auto ack = CollectorProtocol::parseAck(c.body, problem);
        ASSERT_EQ(ack.has_value(), c.valid) << c.body;
        if (ack) {
            EXPECT_EQ(ack->accepted, c.accepted) << c.body;
            EXPECT_EQ(ack->rejected, c.rejected) << c.body;
        } else {
            // The reason is compared only for refused answers, where it tells what was wrong.
            EXPECT_EQ(problem, c.problem) << c.body;
        }
    }
}

} // namespace
} // namespace services::analytics
