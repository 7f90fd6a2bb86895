#pragma once

#include "services/attribution/EventValues.h"

#include <string_view>

namespace services::attribution {

// Receives the attribution service's answers, on the main thread from AttributionService::
// pump(). The receiver must stay alive while it is set (AttributionService::removeReceiver).
class AttributionReceiver {
public:
    virtual ~AttributionReceiver() = default;

    // The service started; `attribution` says where the install came from ("install_type":
    // "organic" for this stand-in, which knows no campaigns).
    virtual void onInstallAttribution(const EventValues& attribution) = 0;
    // The service could not start (`reason` is readable text, never a key).
    virtual void onAttributionFailed(std::string_view reason) = 0;

protected:
    AttributionReceiver() = default;
    AttributionReceiver(const AttributionReceiver&) = default;
    AttributionReceiver& operator=(const AttributionReceiver&) = default;
};

} // namespace services::attribution
