#pragma once

#include "engine/reflect/Value.h"

#include <nlohmann/json_fwd.hpp>

namespace engine::reflect {

class DeserializationContext;
class SerializationContext;

// How a FieldInfo reaches its value: a member, a getter/setter pair or a static variable.
// Implementations live in FieldAccessors.h; pointers are to the declaring type.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;

    virtual Value get(const void* owner) const = 0;
    virtual void set(void* owner, const Value& value) const = 0;
    virtual void copy(const void* from, void* to) const = 0;
    virtual void toJson(const void* owner, nlohmann::json& out,
                        SerializationContext& ctx) const = 0;
    virtual void fromJson(void* owner, const nlohmann::json& in,
                          DeserializationContext& ctx) const = 0;
};

} // namespace engine::reflect
