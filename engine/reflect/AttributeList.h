#pragma once

#include "engine/reflect/Value.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::reflect {

// Key -> Value annotations on a type or member ("console", "range", "remoteKey", ...). A
// handful per member at most, so a flat list searched in order.
class AttributeList {
public:
    using Entry = std::pair<std::string, Value>;

    // Adds the attribute, replacing an earlier one with the same key.
    void set(std::string key, Value value);
    const Value* find(std::string_view key) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

} // namespace engine::reflect
