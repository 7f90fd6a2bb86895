/*
 * Links one remote key to one static field and converts between the field's value and text. The
 * constructor stores the texts and the field's type name, currentText reads a field into text, and
 * SetValue parses a text and writes it back. The stored text and the field can differ, because a
 * text that doesn't fit is kept here while the field stays as it was.
 */
#include "CorvaneTools/remote-config/RemoteConfig.h"

#include "CorvaneTools/remote-config/RemoteValueParser.h"
#include "engine/log/Log.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/ReflectionError.h"
#include "engine/reflect/TypeInfo.h"

#include <fmt/format.h>

namespace CorvaneTools::EasyRemoteConfigs {

using engine::reflect::FieldInfo;
using engine::reflect::ValueKind;

CLIMB_REFLECT(RemoteConfig) {
    // The pointer to the bound field is not registered, so an entry filled through reflection
    // alone has no field to write to.
    type.field("key", &RemoteConfig::key)
        .field("description", &RemoteConfig::description)
        .field("type", &RemoteConfig::type)
        .field("value", &RemoteConfig::value);
}

RemoteConfig::RemoteConfig(std::string key_, std::string description_, const FieldInfo* field_,
                           std::string value_)
    : key(std::move(key_)), description(std::move(description_)),
      type(field_ != nullptr ? typeText(*field_) : std::string()), value(std::move(value_)),
      field(field_) {}

std::string RemoteConfig::typeText(const FieldInfo& field) {
    // Enums, records and object references are named after their own type.
    if (const engine::reflect::TypeInfo* valueType = field.valueType()) {
        return std::string(valueType->shortName());
    }
    switch (field.valueKind()) {
    case ValueKind::Int:
        return "Int";
    case ValueKind::Float:
        return "Float";
    case ValueKind::Bool:
        return "Bool";
    case ValueKind::String:
        return "String";
    case ValueKind::Int64:
        return "Int64";
    case ValueKind::Double:
        return "Double";
    case ValueKind::Vector2:
        return "Vector2";
    case ValueKind::Vector3:
        return "Vector3";
    case ValueKind::Vector4:
        return "Vector4";
    case ValueKind::Quaternion:
        return "Quaternion";
    case ValueKind::Color:
        return "Color";
    // Reached when one of these kinds comes without a type of its own; the generic name below then
    // stands in.
    case ValueKind::None:
    case ValueKind::Object:
    case ValueKind::Enum:
        break;
    }
    return "Object";
}

std::string RemoteConfig::currentText(const FieldInfo& field) {
    if (field.valueKind() == ValueKind::None) {
        return {};
    }
    // The null instance is right because the bound fields are static.
    const engine::reflect::Value current = field.get(nullptr);
    switch (current.kind()) {
    case ValueKind::Bool:
        return current.asBool() ? "True" : "False";
    case ValueKind::Float:
        // Gives the shortest text that reads back as the same float, so 0.1f becomes "0.1" and not
        // a long decimal expansion.
        return fmt::format("{}", current.asFloat());
    case ValueKind::String:
        return current.asString();
    default:
        return current.toString();
    }
}

void RemoteConfig::SetValue(std::string_view text) {
    // Stored before any check, so logs and design events show what arrived even if the field
    // refuses it.
    value = std::string(text);
    if (field == nullptr) {
        return;
    }
    // Stays none unless a case below fills it; that is how a rejected text and an unsupported
    // field kind both reach the warning.
    engine::reflect::Value parsed;
    switch (field->valueKind()) {
    case ValueKind::Bool:
        if (const auto b = RemoteValueParser::parseBool(text)) {
            parsed = *b;
        }
        break;
    case ValueKind::Int:
        if (const auto i = RemoteValueParser::parseInt(text)) {
            parsed = *i;
        }
        break;
    case ValueKind::Float:
        if (const auto f = RemoteValueParser::parseFloat(text)) {
            parsed = *f;
        }
        break;
    case ValueKind::String:
        // Any text fits a string field, including an empty one.
        parsed = std::string(text);
        break;
    default:
        break; // other field types are not driven by remote texts
    }
    // Leaving here keeps the field's previous value. A Double field, for instance, ends here with
    // every text, since it has no case above.
    if (parsed.isNone()) {
        engine::log::Log::warning("[EasyRemoteConfig] {} -> {}: does not fit the {} field {}; it "
                                  "keeps its value",
                                  key, value, type, field->name());
        return;
    }
    try {
        field->set(nullptr, parsed);
    } catch (const engine::reflect::ReflectionError& e) {
        // e.g. a narrower integer field: the value does not fit, the field keeps its value.
        engine::log::Log::warning("[EasyRemoteConfig] {} -> {}: {}", key, value, e.what());
    }
}

} // namespace CorvaneTools::EasyRemoteConfigs
