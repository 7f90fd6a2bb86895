#pragma once

#include "engine/reflect/Value.h"

#include <optional>

namespace engine::reflect {

// The "range" attribute of a numeric field: the debug console offers values in [min, max].
// Stored in the attribute list as a Vector2 (min, max).
struct Range {
    float min = 0.0f;
    float max = 1.0f;

    Value toValue() const { return math::Vector2(min, max); }
    static std::optional<Range> fromValue(const Value& value) {
        if (value.kind() != ValueKind::Vector2) {
            return std::nullopt;
        }
        const math::Vector2 v = value.asVector2();
        return Range{v.x, v.y};
    }
    friend bool operator==(const Range&, const Range&) = default;
};

} // namespace engine::reflect
