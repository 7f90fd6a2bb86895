/*
 * Moves one field's value in or out of an object known only by an untyped pointer. Each operation
 * first adjusts that pointer to the class that declares the field, then hands it to the
 * FieldAccess, which knows the real type. The engine object overloads check the class and then
 * join the same path. Reflection errors from get, set and text parsing gain a "Type.field" prefix
 * here, while the JSON functions let errors pass unchanged.
 */
#include "engine/reflect/FieldInfo.h"

#include "engine/object/Object.h"
#include "engine/reflect/FieldAccess.h"
#include "engine/reflect/ReflectionError.h"
#include "engine/reflect/SerializationError.h"
#include "engine/reflect/TypeInfo.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine::reflect {

FieldInfo::FieldInfo(std::string fieldName, std::shared_ptr<const FieldAccess> access,
                     ValueKind kind, TypeGetter typeGetter, bool isStatic)
    : name_(std::move(fieldName)), access_(std::move(access)), kind_(kind), valueType_(typeGetter),
      isStatic_(isStatic) {}

std::optional<Range> FieldInfo::range() const {
    const Value* value = attributes_.find("range");
    return value ? Range::fromValue(*value) : std::nullopt;
}

void* FieldInfo::adjust(void* object) const {
    // A static field has no owner, so whatever pointer the caller gave, even null, is dropped
    // before the walk.
    if (isStatic_) {
        return nullptr;
    }
    // Climbs one base at a time, since a base part may lie at another address than the whole
    // object. For a field declared in A and listed in C, with C deriving from B and B from A, it
    // upcasts twice. The declaring type must be listedIn_ or one of its bases, or the walk would
    // run past the root.
    for (const TypeInfo* type = listedIn_; type != declaringType_; type = type->base_) {
        object = type->upcast_(object);
    }
    return object;
}

const void* FieldInfo::adjust(const void* object) const {
    return adjust(const_cast<void*>(object));
}

void* FieldInfo::castObject(const object::Object& object) const {
    // Constness is dropped because get and set share this check.
    void* self = const_cast<void*>(listedIn_->cast(object));
    if (self == nullptr) {
        throw ReflectionError(fmt::format("{}.{}: object '{}' is not a {}", listedIn_->name(),
                                          name_, object.name(), listedIn_->name()));
    }
    return self;
}

void FieldInfo::rethrow(const std::exception& error) const {
    throw ReflectionError(fmt::format("{}.{}: {}", listedIn_->name(), name_, error.what()));
}

Value FieldInfo::get(const void* object) const {
    try {
        return access_->get(adjust(object));
    } catch (const ReflectionError& error) {
        rethrow(error);
    }
}

void FieldInfo::set(void* object, const Value& value) const {
    try {
        access_->set(adjust(object), value);
    } catch (const ReflectionError& error) {
        rethrow(error);
    }
}

Value FieldInfo::get(const object::Object& object) const {
    return get(castObject(object));
}

void FieldInfo::set(object::Object& object, const Value& value) const {
    set(castObject(object), value);
}

void FieldInfo::setFromText(void* object, std::string_view text) const {
    Value value;
    // Covers only the parsing. The set call after it adds the prefix to its own errors, so inside
    // this block they would get it twice.
    try {
        if (kind_ == ValueKind::None) {
            throw ReflectionError("has no single value to set");
        }
        value = Value::parse(text, kind_, kind_ == ValueKind::Enum ? valueType() : nullptr);
    } catch (const ReflectionError& error) {
        rethrow(error);
    }
    set(object, value);
}

void FieldInfo::copy(const void* from, void* to) const {
    access_->copy(adjust(from), adjust(to));
}

nlohmann::json FieldInfo::toJson(const void* object, SerializationContext& ctx) const {
    nlohmann::json out;
    toJson(object, out, ctx);
    return out;
}

void FieldInfo::toJson(const void* object, nlohmann::json& out, SerializationContext& ctx) const {
    access_->toJson(adjust(object), out, ctx);
}

void FieldInfo::fromJson(void* object, const nlohmann::json& in,
                         DeserializationContext& ctx) const {
    access_->fromJson(adjust(object), in, ctx);
}

} // namespace engine::reflect
