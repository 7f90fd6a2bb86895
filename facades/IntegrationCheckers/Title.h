#pragma once

#include "CorvaneTools/core/DesignPatterns/Prototype.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace CorvaneTools::PomelManager::IntegrationCheckers {

// A section title row of the integration checker's list: the template row sits in the panel
// and is cloned for every section ("-- POMEL --").
class Title : public Core::DesignPatterns::Prototype<Title> {
public:
    CLIMB_REFLECTED(Title);

    // A clone showing "-- <title> --", placed after every other row.
    void AddTitle(const std::string& _title);
    // Gives every clone made by AddTitle back to this template.
    void UncloneAll();

    engine::object::Ref<engine::ui::Text> titleText;
    // The clones handed out by AddTitle and not yet given back.
    std::vector<engine::object::Ref<Title>> titles;

protected:
    void OnClone() override {}
    void OnUnclone() override {}
};

} // namespace CorvaneTools::PomelManager::IntegrationCheckers
