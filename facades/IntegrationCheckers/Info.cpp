/*
 * Fills the checker's list with value rows cloned from a template row and takes them back later.
 * AddInfo records each clone in infos, which UncloneAll walks and then empties.
 */
#include "facades/IntegrationCheckers/Info.h"

#include "engine/reflect/Reflect.h"

namespace CorvaneTools::PomelManager::IntegrationCheckers {

CLIMB_REFLECT(Info) {
    type.base<Core::DesignPatterns::Prototype<Info>>()
        .field("titleText", &Info::titleText)
        .field("valueText", &Info::valueText);
}

void Info::AddInfo(const std::string& _title, const std::string& _value) {
    Info& clone = Clone();
    infos.emplace_back(&clone);
    if (clone.titleText) {
        clone.titleText->setText(_title.empty() ? _title : _title + ":");
    }
    if (clone.valueText) {
        clone.valueText->setText(_value);
    }
    // Moving each new row to the end keeps rows in the order of the calls.
    clone.transform().setAsLastSibling();
}

void Info::UncloneAll() {
    for (const engine::object::Ref<Info>& info : infos) {
        // Rows of a panel that is gone went with it.
        if (info) {
            info->Unclone();
        }
    }
    // Emptied so that a later call does not give the same rows back twice.
    infos.clear();
}

} // namespace CorvaneTools::PomelManager::IntegrationCheckers
