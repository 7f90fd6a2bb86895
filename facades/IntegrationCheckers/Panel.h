#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "facades/IntegrationCheckers/Info.h"
#include "facades/IntegrationCheckers/Title.h"

namespace CorvaneTools::PomelManager::IntegrationCheckers {

// The integration checker's panel: while open it lists, from the live state at the moment of
// opening, whether each service of the publisher kit is initialised and which identifiers it
// was configured with. Secret keys are never shown, only whether one is configured.
class Panel : public engine::core::Component {
public:
    CLIMB_REFLECTED(Panel);

    static constexpr const char* kNotConfigured = "Not configured";
    static constexpr const char* kConfigured = "Configured";

    // Opens (fills the list) or closes (empties it) the panel; nothing when already so.
    void SetActive(bool _value);
    bool IsActivated() const { return isActivated; }

    void InitializePanel();
    void DeinitializePanel();

    engine::object::Ref<Title> defaultTitle;
    engine::object::Ref<Info> defaultInfo;
    bool isActivated = false;

protected:
    bool receivesFrameSteps() const override { return false; }

private:
    void title(const std::string& text);
    void info(const std::string& title, const std::string& value);
};

} // namespace CorvaneTools::PomelManager::IntegrationCheckers
