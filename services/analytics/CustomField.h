#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace services::analytics {

// One custom field of a design event: a key with an integer, number or text value. Fields
// keep the order they are given in, in the payload too.
struct CustomField {
    using Value = std::variant<std::int64_t, double, std::string>;

    std::string key;
    Value value;
};

using CustomFields = std::vector<CustomField>;

} // namespace services::analytics
