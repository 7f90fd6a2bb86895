/*
 * Turns a save record into JSON text and back through the fields its type has registered.
 * ElementSaveable<T>::Save puts the text from recordToText into the store's save data; on
 * initialisation readRecord passes the stored text to recordFromText.
 */
#include "CorvaneTools/core/DesignPatterns/Datastores/ElementSaveable.h"

#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Reflection.h"

#include <exception>
#include <nlohmann/json.hpp>

namespace CorvaneTools::Core::DesignPatterns::Datastores {

CLIMB_REFLECT(ElementSaveable<>) {
    type.name("CorvaneTools.Core.DesignPatterns.Datastores.ElementSaveable").base<Element>();
}

std::string ElementSaveable<>::recordToText(const engine::reflect::TypeInfo& type,
                                            const void* record) {
    // Written by hand rather than through one JSON object so that the fields keep their
    // declaration order.
    engine::reflect::SerializationContext context;
    std::string text = "{";
    for (const engine::reflect::FieldInfo& field : type.fields()) {
        // Only the opening brace is there before the first field, so the length test puts commas
        // between fields alone: {"a":1,"b":2}.
        if (text.size() > 1) {
            text += ',';
        }
        text += nlohmann::json(field.name()).dump();
        text += ':';
        // The replace handler swaps invalid UTF-8 for U+FFFD; the default handler would throw and
        // stop the save.
        text += field.toJson(record, context)
                    .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    text += '}';
    return text;
}

bool ElementSaveable<>::recordFromText(const engine::reflect::TypeInfo& type, void* record,
                                       std::string_view text) const {
    try {
        // On false, readRecord drops the record, so a partly filled one never reaches
        // FromElementSave.
        engine::reflect::recordFromJsonText(type, record, text);
        return true;
    } catch (const std::exception& e) {
        engine::log::Log::error("Saved state of element {} ({}) is malformed ({}); keeping its "
                                "defaults",
                                Name(), Guid(), e.what());
        return false;
    }
}

void ElementSaveable<>::reportMissingStoreSave() const {
    engine::log::Log::error("Element {} ({}) can't save: its store has not initialised it", Name(),
                            Guid());
}

} // namespace CorvaneTools::Core::DesignPatterns::Datastores
