#pragma once

#include "engine/reflect/AttributeList.h"
#include "engine/reflect/Range.h"
#include "engine/reflect/Value.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::object {
class Object;
}

namespace engine::reflect {

class DeserializationContext;
class FieldAccess;
class SerializationContext;
class TypeInfo;

// Resolves a type lazily, so that registering a member never forces another type's
// registration (a class may hold a Ref to its own subclass).
using TypeGetter = const TypeInfo* (*)();

// One editor-set field of a reflected type (or a static field, which ignores the object
// pointer). Pointers passed in are to an instance of the type the field was looked up in
// (listedIn()), which may be a subclass of the declaring type.
class FieldInfo {
public:
    // A field with this attribute must be set by every data file that describes the object
    // (an identity that would otherwise be made afresh at each load).
    static constexpr std::string_view kRequiredAttribute = "required";

    FieldInfo(std::string fieldName, std::shared_ptr<const FieldAccess> access, ValueKind kind,
              TypeGetter typeGetter, bool isStatic);

    const std::string& name() const { return name_; }
    // The field's type as data files see it ("float", "list<Ref<Game.Step>>"; FieldTypeName).
    std::string typeName() const { return typeName_ ? typeName_() : std::string("value"); }
    // The kind get()/set() exchange; None for fields with no single-value form (lists,
    // records, curves, events), which only copy and (de)serialise.
    ValueKind valueKind() const { return kind_; }
    // The enum type (Enum), the referenced class (Object) or the record type, else null.
    const TypeInfo* valueType() const { return valueType_ ? valueType_() : nullptr; }
    bool isStatic() const { return isStatic_; }
    const TypeInfo& declaringType() const { return *declaringType_; }
    const TypeInfo& listedIn() const { return *listedIn_; }

    const AttributeList& attributes() const { return attributes_; }
    const Value* findAttribute(std::string_view key) const { return attributes_.find(key); }
    bool hasAttribute(std::string_view key) const { return attributes_.has(key); }
    std::optional<Range> range() const;

    // Throw ReflectionError ("Type.field: expected float, got string") when the value does not
    // convert or the field has no value form.
    Value get(const void* object) const;
    void set(void* object, const Value& value) const;
    // Same on an engine object: the object must be an instance of listedIn().
    Value get(const object::Object& object) const;
    void set(object::Object& object, const Value& value) const;
    // Parses console text as this field's kind, then sets it.
    void setFromText(void* object, std::string_view text) const;

    // Deep copy of the field's value between two instances.
    void copy(const void* from, void* to) const;

    nlohmann::json toJson(const void* object, SerializationContext& ctx) const;
    void toJson(const void* object, nlohmann::json& out, SerializationContext& ctx) const;
    // Errors are SerializationError at the context's path (the caller pushes the field key).
    void fromJson(void* object, const nlohmann::json& in, DeserializationContext& ctx) const;

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeInfo;

    // Pointer to the declaring type's part of `object`.
    void* adjust(void* object) const;
    const void* adjust(const void* object) const;
    void* castObject(const object::Object& object) const;
    [[noreturn]] void rethrow(const std::exception& error) const;

    std::string name_;
    std::shared_ptr<const FieldAccess> access_;
    ValueKind kind_;
    TypeGetter valueType_;
    bool isStatic_;
    std::string (*typeName_)() = nullptr;
    AttributeList attributes_;
    const TypeInfo* declaringType_ = nullptr;
    const TypeInfo* listedIn_ = nullptr;
};

} // namespace engine::reflect
