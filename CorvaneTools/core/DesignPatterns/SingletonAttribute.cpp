/*
 * Converts the four rules of a singleton class to and from one line of text, so that the type
 * registry can hold them as a plain string value. Both directions index kNames by field and
 * enumerator value, so each row must keep the numeric order of its enum. Singleton<T> gets its
 * rules through of(), which parses the stored text or falls back to the defaults.
 */
#include "CorvaneTools/core/DesignPatterns/SingletonAttribute.h"

#include "engine/reflect/TypeInfo.h"

#include <array>
#include <fmt/format.h>
#include <stdexcept>
#include <string_view>

namespace CorvaneTools::Core::DesignPatterns {

namespace {

// Enumerator names of the four fields, indexed by value.
constexpr std::array<std::array<std::string_view, 2>, 4> kNames{{
    {"Enable", "Disable"},
    {"Replace", "Ignore"},
    {"Enable", "Disable"},
    {"Component", "SceneObject"},
}};

// Matching is exact, so a different case or a space after a comma is rejected; `whole` serves only
// the error message.
int parseEnumerator(std::size_t field, std::string_view text, std::string_view whole) {
    for (std::size_t value = 0; value < kNames[field].size(); ++value) {
        if (kNames[field][value] == text) {
            return static_cast<int>(value);
        }
    }
    throw std::invalid_argument(fmt::format("malformed SingletonAttribute \"{}\"", whole));
}

} // namespace

engine::reflect::Value SingletonAttribute::toValue() const {
    return engine::reflect::Value(
        fmt::format("{},{},{},{}", kNames[0][static_cast<std::size_t>(dontDestroyOnLoad)],
                    kNames[1][static_cast<std::size_t>(multipleInstance)],
                    kNames[2][static_cast<std::size_t>(autoCreate)],
                    kNames[3][static_cast<std::size_t>(destroy)]));
}

SingletonAttribute SingletonAttribute::fromValue(const engine::reflect::Value& value) {
    if (value.kind() != engine::reflect::ValueKind::String) {
        throw std::invalid_argument(
            fmt::format("SingletonAttribute must be text, not {}", value.kindName()));
    }
    std::string_view whole = value.asString();
    std::array<int, 4> fields{};
    std::string_view rest = whole;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::size_t comma = rest.find(',');
        bool last = i + 1 == fields.size();
        // The first three fields need a comma after them and the fourth must have none:
        // "Enable,Ignore" throws at i = 1, a fifth field at i = 3.
        if (last != (comma == std::string_view::npos)) {
            throw std::invalid_argument(fmt::format("malformed SingletonAttribute \"{}\"", whole));
        }
        // For the last field `comma` is npos, so substr takes all the remaining text.
        fields[i] = parseEnumerator(i, rest.substr(0, comma), whole);
        rest = last ? std::string_view{} : rest.substr(comma + 1);
    }
    return SingletonAttribute(
        static_cast<DontDestroyOnLoadMode>(fields[0]), static_cast<MultipleInstanceMode>(fields[1]),
        static_cast<AutoCreateMode>(fields[2]), static_cast<DestroyMode>(fields[3]));
}

SingletonAttribute SingletonAttribute::of(const engine::reflect::TypeInfo& type) {
    // Only an absent attribute yields the defaults; a malformed one throws from fromValue().
    const engine::reflect::Value* value = type.findAttribute(kKey);
    return value != nullptr ? fromValue(*value) : SingletonAttribute();
}

} // namespace CorvaneTools::Core::DesignPatterns
