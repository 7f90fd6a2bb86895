/*
 * Builds the JSON text of progression, design and ad events. Each builder fills an ordered JSON
 * object, whose members keep their insertion order, and passes it to dump(), so the order of the
 * assignments is the order of keys in the payload. Optional parts are left out entirely when not
 * given.
 */
#include "services/analytics/EventPayload.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace services::analytics {

namespace {

using Json = nlohmann::ordered_json;

Json number(double value) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

// Invalid UTF-8 in a name must not make the event unrecordable: it is replaced.
std::string dump(const Json& json) {
    // The -1 gives compact text on one line, and false leaves non-ASCII characters unescaped. The
    // library's default handler would throw on invalid UTF-8.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

std::string EventPayload::progression(ProgressionStatus status, std::string_view progression01,
                                      std::string_view progression02, std::optional<int> score) {
    std::string eventId(toString(status));
    eventId += ':';
    eventId += progression01;
    Json names = Json::array({std::string(progression01)});
    // An empty second name adds neither a colon nor a list entry: Start with "Level_0001" gives
    // "Start:Level_0001" and ["Level_0001"].
    if (!progression02.empty()) {
        eventId += ':';
        eventId += progression02;
        names.push_back(std::string(progression02));
    }
    Json json;
    json["category"] = "progression";
    json["event_id"] = std::move(eventId);
    json["status"] = toString(status);
    json["progression"] = std::move(names);
    // Tests presence, not value, so a score of 0 is written.
    if (score) {
        json["score"] = *score;
    }
    return dump(json);
}

std::string EventPayload::design(std::string_view eventId, std::optional<double> value,
                                 const CustomFields* fields) {
    Json json;
    json["category"] = "design";
    json["event_id"] = eventId;
    if (value) {
        json["value"] = number(*value);
    }
    if (fields != nullptr && !fields->empty()) {
        Json custom = Json::object();
        for (const CustomField& field : *fields) {
            std::visit(
                [&](const auto& v) {
                    // Only doubles can be non-finite and need number(); integers and texts are
                    // stored as they are. A repeated key overwrites the earlier value but keeps
                    // its first position.
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, double>) {
                        custom[field.key] = number(v);
                    } else {
                        custom[field.key] = v;
                    }
                },
                field.value);
        }
        json["custom_fields"] = std::move(custom);
    }
    return dump(json);
}

std::string EventPayload::ad(AdAction action, AdType type, std::string_view sdkName,
                             std::string_view placement) {
    Json json;
    json["category"] = "ads";
    json["action"] = toString(action);
    json["ad_type"] = toString(type);
    json["ad_sdk_name"] = sdkName;
    json["ad_placement"] = placement;
    return dump(json);
}

} // namespace services::analytics
