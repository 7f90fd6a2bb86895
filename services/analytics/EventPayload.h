#pragma once

#include "services/analytics/CustomField.h"
#include "services/analytics/EventKinds.h"

#include <optional>
#include <string>
#include <string_view>

namespace services::analytics {

// The JSON text stored in the queue for each kind of event (keys in a fixed order):
//   {"category":"progression","event_id":"Start:Level_0001:Part_0002","status":"Start",
//    "progression":["Level_0001","Part_0002"],"score":12}          (score only when given)
//   {"category":"design","event_id":"custom_rung_sequence","value":0,
//    "custom_fields":{"rungs":4,"end_status":"Success"}}      (value, fields only when given)
//   {"category":"ads","action":"Show","ad_type":"Interstitial","ad_sdk_name":"default",
//    "ad_placement":"default"}
// Non-finite values are not valid JSON numbers and are written as null.
class EventPayload {
public:
    static std::string progression(ProgressionStatus status, std::string_view progression01,
                                   std::string_view progression02, std::optional<int> score);
    static std::string design(std::string_view eventId, std::optional<double> value,
                              const CustomFields* fields);
    static std::string ad(AdAction action, AdType type, std::string_view sdkName,
                          std::string_view placement);
};

} // namespace services::analytics
