#pragma once

#include "CorvaneTools/core/DesignPatterns/Singleton.h"
#include "engine/object/Ref.h"
#include "facades/IntegrationCheckers/Panel.h"

namespace CorvaneTools::PomelManager {

// The on-device check of the publisher kit's integration: holds the panel that lists each
// service's state and identifiers. The packaged template "IntegrationChecker" is the whole
// checker: a corner button opens the panel, its close button closes it.
class IntegrationChecker : public Core::DesignPatterns::Singleton<IntegrationChecker> {
public:
    CLIMB_REFLECTED(IntegrationChecker);

    static constexpr const char* kTemplateName = "IntegrationChecker";

    // A live copy of the packaged template (none, with an error logged, when it is missing).
    static engine::object::Ref<IntegrationChecker> CreateFromTemplate();

    engine::object::Ref<IntegrationCheckers::Panel> checkerPanel;

protected:
    bool receivesFrameSteps() const override { return false; }
};

} // namespace CorvaneTools::PomelManager
