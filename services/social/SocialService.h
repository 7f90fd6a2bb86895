#pragma once

#include "services/social/SocialSettings.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace services::social {

// Our stand-in for the social SDK: initialisation and app activation reports. Static; main
// thread only.
//
//   SocialService::configure({{appId}});          // from the game's configuration
//   SocialService::initialize([](bool ok) { if (ok) SocialService::activateApp(); });
//
// The completion never runs inside initialize(): it is delivered on the main thread from the
// frame loop, at the end of the current frame of the running world (or by pump() when no
// world runs). Initialisation succeeds when a non-empty application id is configured.
// Application ids are never written to the log.
class SocialService {
public:
    using Completion = std::function<void(bool succeeded)>;

    static void configure(SocialSettings settings);
    static const std::vector<std::string>& appIds();

    static bool isInitialized();
    // Starts the initialisation (an initialised service answers true). Several calls before
    // the answer each get it; a failed one may be retried.
    static void initialize(Completion completion);
    // Reports that the app came to the foreground. Ignored (one warning) before initialisation;
    // returns whether it was reported.
    static bool activateApp();
    static std::size_t activationCount();

    // Finishes a pending initialisation and delivers its completions.
    static void pump();

    // Back to the state before configuration (tests); pending completions are dropped.
    static void shutdown();
};

} // namespace services::social
