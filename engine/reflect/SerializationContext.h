#pragma once

#include "engine/object/ObjectId.h"
#include "engine/reflect/JsonPath.h"

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace engine::reflect {

class TypeInfo;

// State of one write of reflected data to JSON. Decides how object references are written;
// the default writes in-memory references ({"live": <packed id>}), good for copies made and
// read back within one run. The asset loader derives its own with file-local ids.
class SerializationContext {
public:
    SerializationContext() = default;
    SerializationContext(const SerializationContext&) = delete;
    SerializationContext& operator=(const SerializationContext&) = delete;
    virtual ~SerializationContext() = default;

    // JSON for a reference to object `id`, declared as pointing to an `expected`. The default
    // writes null for none or an object that no longer exists.
    virtual nlohmann::json writeRef(object::ObjectId id, const TypeInfo& expected);

    JsonPath& path() { return path_; }
    // Throws SerializationError at the current path.
    [[noreturn]] void fail(std::string_view reason) const;

private:
    JsonPath path_;
};

} // namespace engine::reflect
