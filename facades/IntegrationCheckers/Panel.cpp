/*
 * Turns the publisher kit's configuration and the state of its services into a list of titled
 * rows. SetActive is the entry point: opening shows the object and has InitializePanel add rows
 * through the two templates, and closing hides it and has DeinitializePanel give them back. Rows
 * appear in the order they are added, so each title call must come before the info calls of its
 * section. Nothing refreshes the rows while the panel is open; closing and reopening it does.
 */
#include "facades/IntegrationCheckers/Panel.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "publisher-kit/Internal/Configuration/GameInfos.h"
#include "publisher-kit/Internal/Configuration/GameStateDto.h"
#include "publisher-kit/Internal/CorvaneInternal.h"
#include "services/analytics/AnalyticsService.h"
#include "services/attribution/AttributionService.h"
#include "services/social/SocialService.h"

#include <string>

namespace CorvaneTools::PomelManager::IntegrationCheckers {

using Corvane::Internal::CorvaneInternal;
using Corvane::Internal::Configuration::GameConfiguration;
using Corvane::Internal::Configuration::GameInfos;
using Corvane::Internal::Configuration::GameStateDto;

CLIMB_REFLECT(Panel) {
    type.base<engine::core::Component>()
        .field("defaultTitle", &Panel::defaultTitle)
        .field("defaultInfo", &Panel::defaultInfo)
        .field("isActivated", &Panel::isActivated)
        .method("SetActive", &Panel::SetActive, {"_value"});
}

namespace {

const char* yesNo(bool value) {
    return value ? "Yes" : "No";
}

// A number with no registered enumerator has no name, so it is shown as plain digits.
std::string gameStateName(int state) {
    const std::string* name =
        engine::reflect::TypeRegistry::get<GameStateDto>().enumeratorName(state);
    return name != nullptr ? *name : std::to_string(state);
}

// A configured identifier, or that there is none.
std::string shown(const std::string& value) {
    return value.empty() ? Panel::kNotConfigured : value;
}

// A secret: only whether one is configured, never the key itself.
std::string masked(const std::string& secret) {
    return secret.empty() ? Panel::kNotConfigured : Panel::kConfigured;
}

} // namespace

void Panel::SetActive(bool _value) {
    // InitializePanel adds rows without clearing old ones, so opening twice without this check
    // would list everything twice.
    if (_value == isActivated) {
        return;
    }
    isActivated = _value;
    sceneObject().setActive(_value);
    if (_value) {
        InitializePanel();
    } else {
        DeinitializePanel();
    }
}

// A panel with no title template leaves the headings out and still lists its values; info does the
// same for rows.
void Panel::title(const std::string& text) {
    if (defaultTitle) {
        defaultTitle->AddTitle(text);
    }
}

void Panel::info(const std::string& title, const std::string& value) {
    if (defaultInfo) {
        defaultInfo->AddInfo(title, value);
    }
}

void Panel::InitializePanel() {
    const GameInfos* infos = CorvaneInternal::ConfigurationObject();
    // Without the kit's configuration every identifier reads as not configured.
    static const GameConfiguration kNone;
    const GameConfiguration& configuration =
        infos != nullptr ? infos->GetConfigurationForCurrentPlatform() : kNone;

    title("POMEL");
    // These three values come from infos itself, which may be null, so each is guarded. The
    // identifiers further down read configuration, which has a fallback.
    info("Studio Name", infos != nullptr ? shown(infos->StudioName) : kNotConfigured);
    info("Game Name", infos != nullptr ? shown(infos->GameName) : kNotConfigured);
    info("State", infos != nullptr ? gameStateName(infos->GameState) : kNotConfigured);

    title("FACEBOOK");
    info("Initialized", yesNo(services::social::SocialService::isInitialized()));
    const auto& appIds = services::social::SocialService::appIds();
    // front() must not be called on an empty list, hence the check; when there are several ids,
    // the first is the one listed.
    info("App ID", appIds.empty() ? kNotConfigured : shown(appIds.front()));

    title("GAME ANALYTICS");
    info("Initialized", yesNo(services::analytics::AnalyticsService::initializeRequested()));
    info("Game Key", shown(configuration.AnalyticsGameKey));
    // Must go through masked, since shown would put the whole key on screen.
    info("Secret Key", masked(configuration.AnalyticsSecretKey));

    title("APP FLYER");
    // The service reports being stopped, so the answer is inverted: not stopped reads as "Yes".
    info("Initialized", yesNo(!services::attribution::AttributionService::isStopped()));
    info("App Key", shown(configuration.AttributionApiKey));
    info("App ID", shown(configuration.AttributionAppId));
}

// Titles and values are tracked by separate templates, so both have to take back their clones.
void Panel::DeinitializePanel() {
    if (defaultTitle) {
        defaultTitle->UncloneAll();
    }
    if (defaultInfo) {
        defaultInfo->UncloneAll();
    }
}

} // namespace CorvaneTools::PomelManager::IntegrationCheckers
