#pragma once

#include "engine/core/DataAsset.h"

// The kit's tuning constants, loaded from the packaged resource "CorvaneConstants"; a fresh
// instance with these defaults stands in when the resource is absent.
class CorvaneCustomConstants : public engine::core::DataAsset {
public:
    CLIMB_REFLECTED(CorvaneCustomConstants);

    static constexpr const char* kResourceName = "CorvaneConstants";
    static constexpr int kDefaultInterstitialDelay = 30;
    static constexpr int kDefaultBannerHeight = 168;

    // Seconds between the end of one full-screen advertisement and the next interstitial.
    int InterstitialDelay = kDefaultInterstitialDelay;
    // Height of the banner strip at the bottom of the screen, in screen pixels.
    int BannerHeight = kDefaultBannerHeight;
};
