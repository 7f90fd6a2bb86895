/*
 * Registers the attribute class, tagged with a symbol of its own, and reads a type's symbol back
 * from the registry.
 */
#include "CorvaneTools/core/BuildHelpers/ScriptingSymbolAttribute.h"

#include "engine/reflect/Reflect.h"

namespace CorvaneTools::Core::BuildHelpers {

CLIMB_REFLECT(ScriptingSymbolAttribute) {
    type.typeAttr(kKey, ScriptingSymbolAttribute("CORVANECORE").toValue())
        .field("value", &ScriptingSymbolAttribute::value);
}

std::optional<ScriptingSymbolAttribute>
ScriptingSymbolAttribute::of(const engine::reflect::TypeInfo& type) {
    const engine::reflect::Value* found = type.findAttribute(kKey);
    // A type without the attribute gives an empty optional, distinct from one whose symbol is an
    // empty string.
    if (found == nullptr) {
        return std::nullopt;
    }
    return ScriptingSymbolAttribute(found->asString());
}

} // namespace CorvaneTools::Core::BuildHelpers
