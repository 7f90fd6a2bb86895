#pragma once

#include "engine/object/ObjectId.h"
#include "engine/reflect/JsonPath.h"

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace engine::reflect {

class TypeInfo;

// State of one read of reflected data from JSON: the path being read (for error messages) and
// how object references are resolved. The default reads in-memory references
// ({"live": <packed id>} or null) and checks that the object exists and is of the expected
// class. The asset loader derives its own with file-local ids and asset names.
class DeserializationContext {
public:
    DeserializationContext() = default;
    DeserializationContext(const DeserializationContext&) = delete;
    DeserializationContext& operator=(const DeserializationContext&) = delete;
    virtual ~DeserializationContext() = default;

    // The object `in` refers to (none for null). Must fail() when `in` names no object or
    // one that is not an `expected`.
    virtual object::ObjectId readRef(const nlohmann::json& in, const TypeInfo& expected);

    // The class of the object `id` names, for checking event bindings while reading; null
    // when unknown. The default looks the object up in the current object table.
    virtual const TypeInfo* typeOf(object::ObjectId id);

    // Data files refuse keys that nothing reads (a misspelt key would otherwise be lost
    // without a word) and insist on fields marked kRequiredAttribute; code that overwrites an
    // object from partial JSON (remote values, saved records) leaves this off.
    bool refusesUnknownKeys() const { return refusesUnknownKeys_; }
    void setRefusesUnknownKeys(bool refuses) { refusesUnknownKeys_ = refuses; }

    JsonPath& path() { return path_; }
    // Throws SerializationError at the current path.
    [[noreturn]] void fail(std::string_view reason) const;

private:
    JsonPath path_;
    bool refusesUnknownKeys_ = false;
};

} // namespace engine::reflect
