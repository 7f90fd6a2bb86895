#pragma once

#include "engine/reflect/Reflected.h"
#include "engine/reflect/Value.h"

#include <optional>
#include <string>

namespace engine::reflect {
class TypeInfo;
}

namespace CorvaneTools::Core::BuildHelpers {

// Marks a class (or any member) as belonging to a scripting symbol, as an attribute in the type
// registry:
//     type.typeAttr(ScriptingSymbolAttribute::kKey,
//                   ScriptingSymbolAttribute("EASYREMOTECONFIG").toValue());
// The attribute class itself is registered and belongs to "CORVANECORE".
class ScriptingSymbolAttribute {
public:
    CLIMB_REFLECTED(ScriptingSymbolAttribute);

    static constexpr const char* kKey = "ScriptingSymbolAttribute";

    ScriptingSymbolAttribute() = default;
    explicit ScriptingSymbolAttribute(std::string symbol) : value(std::move(symbol)) {}

    const std::string& Value() const { return value; }

    engine::reflect::Value toValue() const { return engine::reflect::Value(value); }
    // The symbol of `type` or of its nearest base that has one.
    static std::optional<ScriptingSymbolAttribute> of(const engine::reflect::TypeInfo& type);

private:
    std::string value;
};

} // namespace CorvaneTools::Core::BuildHelpers
