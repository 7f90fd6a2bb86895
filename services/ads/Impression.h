#pragma once

#include "services/ads/AdFormat.h"

#include <string>

namespace services::ads {

// What the network reports for each advertisement seen (the revenue report of a mediation SDK).
struct Impression {
    AdFormat format = AdFormat::Banner;
    double revenue = 0;
    std::string adUnit;
    std::string countryCode;
    std::string networkName;
};

} // namespace services::ads
