/*
 * Fixes the JSON text that each kind of event is stored as. Every row builds one payload through a
 * function and compares it with the complete expected string, so a change in member order, number
 * format or escaping shows up as a failure.
 */
#include "services/analytics/EventPayload.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace services::analytics {
namespace {

TEST(EventPayload, TextOfEachEventKind) {
    // These names are not in alphabetical order, so the expected text proves that fields keep the
    // order in which they were given.
    const CustomFields rungFields = {{"level_index", std::int64_t{3}},
                                     {"rungs", std::int64_t{4}},
                                     {"end_status", std::string("Success")}};
    // JSON has no way to write infinity or NaN; such numbers become null while the other fields
    // stay intact.
    const CustomFields mixedFields = {{"ratio", 0.25},
                                      {"bad", std::numeric_limits<double>::infinity()}};
    const struct {
        const char* name;
        // Stored as a function so that rows can call different builders; those using the field
        // lists above capture them by reference.
        std::function<std::string()> make;
        const char* expected;
    } cases[] = {
        {"progression, one name",
         [] { return EventPayload::progression(ProgressionStatus::Start, "Level_0001", {}, {}); },
         R"({"category":"progression","event_id":"Start:Level_0001","status":"Start",)"
         R"("progression":["Level_0001"]})"},
        {"progression, two names and a score",
         [] {
             // A score of 0 is written out, while the row before, with no score, has no such
             // member at all. Zero and absent are therefore different. The second name joins both
             // the event_id and the list.
             return EventPayload::progression(ProgressionStatus::Fail, "Level_0005", "Part_0003",
                                              0);
         },
         R"({"category":"progression","event_id":"Fail:Level_0005:Part_0003","status":"Fail",)"
         R"("progression":["Level_0005","Part_0003"],"score":0})"},
        {"design, name only", [] { return EventPayload::design("FirstAppLaunch", {}, nullptr); },
         R"({"category":"design","event_id":"FirstAppLaunch"})"},
        {"design, value", [] { return EventPayload::design("Time:Level_0003", 15.5, nullptr); },
         R"({"category":"design","event_id":"Time:Level_0003","value":15.5})"},
        {"design, fields keep their order",
         [&] { return EventPayload::design("custom_rung_sequence", 0.0, &rungFields); },
         R"({"category":"design","event_id":"custom_rung_sequence","value":0.0,)"
         R"("custom_fields":{"level_index":3,"rungs":4,"end_status":"Success"}})"},
        {"design, non-finite numbers become null",
         [&] {
             // The same rule holds for the event's own value: NaN gives null and does not drop the
             // member.
             return EventPayload::design("x", std::numeric_limits<double>::quiet_NaN(),
                                         &mixedFields);
         },
         R"({"category":"design","event_id":"x","value":null,)"
         R"("custom_fields":{"ratio":0.25,"bad":null}})"},
        {"ad",
         [] {
             return EventPayload::ad(AdAction::Show, AdType::RewardedVideo, "default", "default");
         },
         R"({"category":"ads","action":"Show","ad_type":"RewardedVideo","ad_sdk_name":"default",)"
         R"("ad_placement":"default"})"},
        {"quotes in names are escaped",
         [] { return EventPayload::design("say \"hi\"", {}, nullptr); },
         R"({"category":"design","event_id":"say \"hi\""})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.make(), c.expected) << c.name;
    }
}

} // namespace
} // namespace services::analytics
