/*
 * Adds section headings by cloning a template row and gives them back when the list is emptied.
 * The clones are recorded in the object AddTitle was called on, so UncloneAll must be called on
 * that same object.
 */
#include "facades/IntegrationCheckers/Title.h"

#include "engine/reflect/Reflect.h"

namespace CorvaneTools::PomelManager::IntegrationCheckers {

CLIMB_REFLECT(Title) {
    type.base<Core::DesignPatterns::Prototype<Title>>().field("titleText", &Title::titleText);
}

void Title::AddTitle(const std::string& _title) {
    Title& clone = Clone();
    titles.emplace_back(&clone);
    if (clone.titleText) {
        clone.titleText->setText("-- " + _title + " --");
    }
    clone.transform().setAsLastSibling();
}

void Title::UncloneAll() {
    for (const engine::object::Ref<Title>& title : titles) {
        if (title) {
            title->Unclone();
        }
    }
    titles.clear();
}

} // namespace CorvaneTools::PomelManager::IntegrationCheckers
