/*
 * Maps the event enums to the fixed texts that EventPayload writes into its JSON. The returned
 * views point at string literals, so they stay valid for the whole run. Changing a text changes
 * the payload, and for a progression status also the start of its event_id.
 */
#include "services/analytics/EventKinds.h"

namespace services::analytics {

std::string_view toString(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "Start";
    case ProgressionStatus::Complete:
        return "Complete";
    case ProgressionStatus::Fail:
        return "Fail";
    }
    // Reached only by a value outside the named stages, such as one cast from the integer 9; the
    // switch returns for each enumerator.
    return "Undefined";
}

std::string_view toString(AdAction action) {
    switch (action) {
    case AdAction::Clicked:
        return "Clicked";
    case AdAction::Show:
        return "Show";
    case AdAction::FailedShow:
        return "FailedShow";
    case AdAction::RewardReceived:
        return "RewardReceived";
    case AdAction::Request:
        return "Request";
    case AdAction::Loaded:
        return "Loaded";
    }
    return "Undefined";
}

std::string_view toString(AdType type) {
    switch (type) {
    case AdType::Video:
        return "Video";
    case AdType::RewardedVideo:
        return "RewardedVideo";
    case AdType::Playable:
        return "Playable";
    case AdType::Interstitial:
        return "Interstitial";
    case AdType::OfferWall:
        return "OfferWall";
    case AdType::Banner:
        return "Banner";
    }
    return "Undefined";
}

} // namespace services::analytics
