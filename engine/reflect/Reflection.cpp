/*
 * Implements whole-object and by-name operations on top of TypeInfo. Calls that take an object
 * look up its registered class, cast the object to the untyped pointer that class works with, and
 * hand it to TypeInfo, FieldInfo or MethodInfo. Records skip the lookup because the caller
 * supplies the type. The JSON overloads without a context create a fresh one per call, and the
 * text versions wrap the JSON ones.
 */
#include "engine/reflect/Reflection.h"

#include "engine/datafile/DataFileError.h"
#include "engine/datafile/JsonFile.h"
#include "engine/reflect/ReflectionError.h"
#include "engine/reflect/SerializationError.h"
#include "engine/reflect/TypeInfo.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <typeinfo>

namespace engine::reflect {

const TypeInfo& typeOf(const object::Object& object) {
    const TypeInfo* type = TypeRegistry::of(object);
    if (type == nullptr) {
        // typeid on a polymorphic reference gives the dynamic class, so the message can identify
        // the real class even though it has no TypeInfo.
        throw ReflectionError(fmt::format("object '{}' is of an unregistered class ({})",
                                          object.name(), typeid(object).name()));
    }
    return *type;
}

bool copyFields(const object::Object& from, object::Object& to) {
    // The classes must match exactly: a derived object is not copied onto a base one, nor the
    // reverse. An unregistered class gives false here, where typeOf() would throw.
    if (typeid(from) != typeid(to)) {
        return false;
    }
    const TypeInfo* type = TypeRegistry::of(from);
    if (type == nullptr) {
        return false;
    }
    type->copyFields(type->cast(from), type->cast(to));
    return true;
}

nlohmann::json toJson(const object::Object& object) {
    SerializationContext ctx;
    return toJson(object, ctx);
}

nlohmann::json toJson(const object::Object& object, SerializationContext& ctx) {
    const TypeInfo& type = typeOf(object);
    nlohmann::json out;
    type.fieldsToJson(type.cast(object), out, ctx);
    return out;
}

std::string toJsonText(const object::Object& object, int indent) {
    return toJson(object).dump(indent);
}

void overwriteFromJson(object::Object& object, const nlohmann::json& in) {
    DeserializationContext ctx;
    overwriteFromJson(object, in, ctx);
}

void overwriteFromJson(object::Object& object, const nlohmann::json& in,
                       DeserializationContext& ctx) {
    const TypeInfo& type = typeOf(object);
    type.fieldsFromJson(type.cast(object), in, ctx);
}

namespace {

// Turns the parser's error into a SerializationError with the same path and reason, so malformed
// text reaches callers as the type that also reports unreadable values.
nlohmann::json parseText(std::string_view text) {
    try {
        return datafile::JsonFile::parse(text, "text");
    } catch (const datafile::DataFileError& error) {
        throw SerializationError(error.jsonPath(), error.reason());
    }
}

} // namespace

void overwriteFromJsonText(object::Object& object, std::string_view text) {
    // The whole text is parsed before any field is touched, so malformed text leaves the object
    // unchanged.
    overwriteFromJson(object, parseText(text));
}

nlohmann::json recordToJson(const TypeInfo& type, const void* record) {
    SerializationContext ctx;
    nlohmann::json out;
    type.fieldsToJson(record, out, ctx);
    return out;
}

void recordFromJson(const TypeInfo& type, void* record, const nlohmann::json& in) {
    DeserializationContext ctx;
    type.fieldsFromJson(record, in, ctx);
}

std::string recordToJsonText(const TypeInfo& type, const void* record, int indent) {
    return recordToJson(type, record).dump(indent);
}

void recordFromJsonText(const TypeInfo& type, void* record, std::string_view text) {
    recordFromJson(type, record, parseText(text));
}

namespace {

// Gives getField() and setField() a reference that needs no null check, by turning a failed lookup
// into an error that names type and field.
const FieldInfo& requireField(const TypeInfo& type, std::string_view field) {
    const FieldInfo* info = type.findField(field);
    if (info == nullptr) {
        throw ReflectionError(fmt::format("{} has no field '{}'", type.name(), field));
    }
    return *info;
}

} // namespace

Value getField(const object::Object& object, std::string_view field) {
    const TypeInfo& type = typeOf(object);
    return requireField(type, field).get(type.cast(object));
}

void setField(object::Object& object, std::string_view field, const Value& value) {
    const TypeInfo& type = typeOf(object);
    requireField(type, field).set(type.cast(object), value);
}

Value invokeMethod(object::Object& object, std::string_view method, std::span<const Value> args) {
    const TypeInfo& type = typeOf(object);
    const MethodInfo* info = type.findMethod(method);
    if (info == nullptr) {
        throw ReflectionError(fmt::format("{} has no operation '{}'", type.name(), method));
    }
    return info->invoke(type.cast(object), args);
}

} // namespace engine::reflect
