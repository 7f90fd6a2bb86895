#pragma once

#include "engine/reflect/Reflected.h"

namespace services::ads {

// How the simulated mediation network behaves. Times are real (unscaled) seconds; rates are
// probabilities from 0 to 1, drawn from the network's own generator.
class SimulatedAdNetworkConfig {
public:
    CLIMB_REFLECTED(SimulatedAdNetworkConfig);

    // Start-up.
    double initializationDelay = 1.0;
    bool initializationFails = false;

    // Loading: each format loads on its own, starting when the network is ready and again
    // after each show. A load that finds no advertisement tries again after retryDelay.
    double bannerLoadTime = 1.0;
    double interstitialLoadTime = 2.0;
    double rewardedLoadTime = 2.0;
    float bannerFillRate = 1.0f;
    float interstitialFillRate = 0.9f;
    float rewardedFillRate = 0.9f;
    double retryDelay = 5.0;

    // Playback of full-screen advertisements.
    double interstitialDuration = 5.0;
    double rewardedDuration = 15.0;
    // A loaded advertisement that still fails to play (it closes at once, unseen).
    float showFailureRate = 0.0f;
    // The player closes a rewarded video before its end: no reward.
    float rewardedCancelRate = 0.1f;
    // Seconds into a cancelled rewarded video at which the player closes it.
    double rewardedCancelAfter = 3.0;
    // Revenue reported per impression, in currency units.
    double impressionRevenue = 0.01;
};

} // namespace services::ads
