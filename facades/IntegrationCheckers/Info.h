#pragma once

#include "CorvaneTools/core/DesignPatterns/Prototype.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace CorvaneTools::PomelManager::IntegrationCheckers {

// A "title: value" row of the integration checker's list: the template row sits in the panel
// and is cloned for every value.
class Info : public Core::DesignPatterns::Prototype<Info> {
public:
    CLIMB_REFLECTED(Info);

    // A clone showing "<title>:" (nothing added to an empty title) and the value, placed after
    // every other row.
    void AddInfo(const std::string& _title, const std::string& _value);
    // Gives every clone made by AddInfo back to its template.
    void UncloneAll();

    engine::object::Ref<engine::ui::Text> titleText;
    engine::object::Ref<engine::ui::Text> valueText;
    // Every clone handed out by AddInfo and not yet given back.
    static inline std::vector<engine::object::Ref<Info>> infos;

protected:
    void OnClone() override {}
    void OnUnclone() override {}
};

} // namespace CorvaneTools::PomelManager::IntegrationCheckers
