#pragma once

#include <cstdint>
#include <string_view>

namespace services::analytics {

// Stage of a progression event.
enum class ProgressionStatus : std::uint8_t { Start, Complete, Fail };

// What happened to an advertisement.
enum class AdAction : std::uint8_t { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };

// Kind of advertisement an ad event is about.
enum class AdType : std::uint8_t {
    Video,
    RewardedVideo,
    Playable,
    Interstitial,
    OfferWall,
    Banner
};

// Names written into event payloads ("Start", "RewardedVideo", ...).
std::string_view toString(ProgressionStatus status);
std::string_view toString(AdAction action);
std::string_view toString(AdType type);

} // namespace services::analytics
