#pragma once

#include "engine/object/Object.h"
#include "engine/reflect/DeserializationContext.h"
#include "engine/reflect/Reflected.h"
#include "engine/reflect/SerializationContext.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"
#include "engine/reflect/ValueTraits.h"

#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

// Whole-object operations through the registry: copies, JSON round trips, dynamic field access
// and calls by name. Objects must be of a registered class (else ReflectionError).

namespace engine::reflect {

// Copies every field of `from` onto `to` (deep: lists are copied, references keep pointing at
// the same objects). False, and nothing copied, unless both are of the same registered class.
bool copyFields(const object::Object& from, object::Object& to);

// The object's fields as a JSON object ({"speed": 2.5, ...}), with in-memory references
// unless a context says otherwise.
nlohmann::json toJson(const object::Object& object);
nlohmann::json toJson(const object::Object& object, SerializationContext& ctx);
std::string toJsonText(const object::Object& object, int indent = 2);
// Sets the fields named in `in`; unknown keys are ignored, absent fields keep their values.
void overwriteFromJson(object::Object& object, const nlohmann::json& in);
void overwriteFromJson(object::Object& object, const nlohmann::json& in,
                       DeserializationContext& ctx);
// Malformed text is a SerializationError at "$".
void overwriteFromJsonText(object::Object& object, std::string_view text);

// The same for plain records, by their registered type.
nlohmann::json recordToJson(const TypeInfo& type, const void* record);
void recordFromJson(const TypeInfo& type, void* record, const nlohmann::json& in);
std::string recordToJsonText(const TypeInfo& type, const void* record, int indent);
void recordFromJsonText(const TypeInfo& type, void* record, std::string_view text);

template <ReflectedRecord R, class Json = nlohmann::json>
Json toJson(const R& record) {
    return recordToJson(TypeRegistry::get<R>(), &record);
}
template <ReflectedRecord R>
std::string toJsonText(const R& record, int indent = 2) {
    return recordToJsonText(TypeRegistry::get<R>(), &record, indent);
}
template <ReflectedRecord R>
void overwriteFromJson(R& record, const nlohmann::json& in) {
    recordFromJson(TypeRegistry::get<R>(), &record, in);
}
template <ReflectedRecord R>
void overwriteFromJsonText(R& record, std::string_view text) {
    recordFromJsonText(TypeRegistry::get<R>(), &record, text);
}
template <ReflectedRecord R>
void copyFields(const R& from, R& to) {
    TypeRegistry::get<R>().copyFields(&from, &to);
}

// The registered class of `object`; throws ReflectionError when it has none.
const TypeInfo& typeOf(const object::Object& object);

// Field access and calls by name, e.g. for the debug console.
Value getField(const object::Object& object, std::string_view field);
void setField(object::Object& object, std::string_view field, const Value& value);
Value invokeMethod(object::Object& object, std::string_view method, std::span<const Value> args);
inline Value invokeMethod(object::Object& object, std::string_view method,
                          std::initializer_list<Value> args = {}) {
    return invokeMethod(object, method, std::span<const Value>(args.begin(), args.size()));
}

template <class V>
V getFieldAs(const object::Object& object, std::string_view field) {
    return ValueTraits<V>::fromValue(getField(object, field));
}
template <class V>
void setFieldAs(object::Object& object, std::string_view field, const V& value) {
    setField(object, field, ValueTraits<V>::toValue(value));
}

} // namespace engine::reflect
