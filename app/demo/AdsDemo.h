#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/routine/Routine.h"

#include <string>

namespace engine::ui {
class Text;
}

namespace demo {

// The advertisement demo's screen, on the toolkit's advertisement facade: buttons for a forced
// interstitial, a rewarded video and the banner, a panel with the facade's state and the last
// answer, and the integration checker (its corner "i" opens it). With `interstitialEvery` set,
// it also asks for a paced interstitial that often, so a run without touches shows the pacing.
class AdsDemo : public engine::core::Component {
public:
    CLIMB_REFLECTED(AdsDemo);

    // Game seconds between the automatic interstitial requests; 0: none.
    float interstitialEvery = 0;
    std::string placement = "demo";

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void buildScreen();
    engine::routine::Routine requestInterstitials();
    void showInterstitial(bool force, const std::string& placement);
    void showRewarded();
    void toggleBanner();
    static void report(const engine::object::Ref<AdsDemo>& screen, std::string answer);

    engine::ui::Text* status_ = nullptr;
    std::string lastAnswer_ = "nothing asked yet";
    // The facade's state as last shown: bit 0 banner, 1 interstitial ready, 2 rewarded ready.
    int shownState_ = -1;
};

} // namespace demo
