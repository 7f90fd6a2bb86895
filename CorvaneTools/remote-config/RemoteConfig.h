#pragma once

#include "engine/reflect/Reflected.h"

#include <string>
#include <string_view>

namespace engine::reflect {
class FieldInfo;
}

namespace CorvaneTools::EasyRemoteConfigs {

// One remote value: its key, the field it drives and its current value as text. Also the
// editor-set form of a debug replacement value (key and value; the field stays unset).
class RemoteConfig {
public:
    CLIMB_REFLECTED(RemoteConfig);

    RemoteConfig() = default;
    // `type` is derived from the field: "Int", "Float", "Bool", else the last part of the
    // field type's name ("String", "Double", an enum's name).
    RemoteConfig(std::string key, std::string description, const engine::reflect::FieldInfo* field,
                 std::string value);

    const std::string& Key() const { return key; }
    const std::string& Description() const { return description; }
    const std::string& Type() const { return type; }
    const std::string& Value() const { return value; }
    const engine::reflect::FieldInfo* Field() const { return field; }

    // Stores the text and writes it into the field when it parses for the field's type (bool,
    // 32-bit int, 32-bit float, text); otherwise the field keeps its value.
    void SetValue(std::string_view text);

    // The static field's current value as text ("True"/"False" for booleans).
    static std::string currentText(const engine::reflect::FieldInfo& field);
    static std::string typeText(const engine::reflect::FieldInfo& field);

    std::string key;
    std::string description;
    std::string type;
    std::string value;
    const engine::reflect::FieldInfo* field = nullptr;
};

} // namespace CorvaneTools::EasyRemoteConfigs
