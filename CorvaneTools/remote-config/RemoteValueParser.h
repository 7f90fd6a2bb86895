#pragma once

#include <optional>
#include <string_view>

namespace CorvaneTools::EasyRemoteConfigs {

// Culture-invariant readers of remote value texts, as the field types want them.
class RemoteValueParser {
public:
    // "True" or "False" in any letter case, surrounding white space allowed.
    static std::optional<bool> parseBool(std::string_view text);
    // A decimal 32-bit integer: optional surrounding white space and leading sign, digits only.
    static std::optional<int> parseInt(std::string_view text);
    // A 32-bit float: optional surrounding white space and leading sign, digits with ','
    // thousands separators (after the first digit, before the decimal point), an optional
    // '.' fraction and an optional exponent ("1,234.5e-3"), or Infinity / NaN in any case.
    // A value beyond the float range does not parse.
    static std::optional<float> parseFloat(std::string_view text);
};

} // namespace CorvaneTools::EasyRemoteConfigs
