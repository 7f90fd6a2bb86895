/*
 * Keeps attributes in a vector scanned from the front; set() overwrites a match in place, so keys
 * stay unique.
 */
#include "engine/reflect/AttributeList.h"

namespace engine::reflect {

void AttributeList::set(std::string key, Value value) {
    for (Entry& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

// The pointer leads into the vector, so a later set() may invalidate it.
const Value* AttributeList::find(std::string_view key) const {
    for (const Entry& entry : entries_) {
        if (entry.first == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

} // namespace engine::reflect
