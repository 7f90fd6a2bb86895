#pragma once

#include "engine/reflect/AttributeList.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/MethodInfo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine::object {
class Object;
}

namespace engine::reflect {

enum class TypeKind : std::uint8_t {
    Object, // derives from object::Object: created by the factory, owned by an object table
    Record, // plain serialisable struct, held by value in fields
    Enum,
};

struct Enumerator {
    std::string name;
    std::int64_t value = 0;
};

// Everything the engine knows about one reflected type. Built once by TypeRegistry from the
// type's reflect() function, never changed afterwards; pointers to it stay valid for the run.
class TypeInfo {
public:
    explicit TypeInfo(std::type_index type) : typeIndex_(type) {}
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    // Dotted full name ("CorvaneTools.Menus.MenuManager") and its last part ("MenuManager").
    const std::string& name() const { return name_; }
    std::string_view shortName() const;
    TypeKind kind() const { return kind_; }
    bool isObject() const { return kind_ == TypeKind::Object; }
    bool isRecord() const { return kind_ == TypeKind::Record; }
    bool isEnum() const { return kind_ == TypeKind::Enum; }
    std::type_index typeIndex() const { return typeIndex_; }
    const TypeInfo* base() const { return base_; }
    // This type or a subclass of `other`.
    bool isA(const TypeInfo& other) const;
    bool isAbstract() const { return abstract_; }

    // Execution order of the class's per-frame callbacks: lower runs first. Inherited from
    // the base unless the class sets its own; 0 by default.
    int executionOrder() const { return executionOrder_; }

    // Own attributes, and a lookup that falls back to the base classes.
    const AttributeList& attributes() const { return attributes_; }
    const Value* findAttribute(std::string_view key) const;
    bool hasAttribute(std::string_view key) const { return findAttribute(key) != nullptr; }

    // Instance fields and operations, inherited ones included (base first, then in
    // declaration order). An operation re-registered by a subclass replaces the base's entry.
    std::span<const FieldInfo> fields() const { return fields_; }
    const FieldInfo* findField(std::string_view name) const;
    std::span<const MethodInfo> methods() const { return methods_; }
    const MethodInfo* findMethod(std::string_view name) const;
    // Static members are the class's own; the find functions also search the base classes.
    std::span<const FieldInfo> staticFields() const { return staticFields_; }
    const FieldInfo* findStaticField(std::string_view name) const;
    std::span<const MethodInfo> staticMethods() const { return staticMethods_; }
    const MethodInfo* findStaticMethod(std::string_view name) const;

    // Every instance field as one JSON object, and back: absent keys keep their values;
    // unknown keys are ignored unless the context refuses them (data files), which also
    // refuses an object that leaves out a field marked FieldInfo::kRequiredAttribute.
    // `instance` points to this type (see cast() for objects).
    void fieldsToJson(const void* instance, nlohmann::json& out, SerializationContext& ctx) const;
    void fieldsFromJson(void* instance, const nlohmann::json& in,
                        DeserializationContext& ctx) const;
    // Deep copy of every instance field.
    void copyFields(const void* from, void* to) const;

    // Object classes.
    bool canCreate() const { return createObject_ != nullptr; }
    // A new default-constructed instance; throws ReflectionError for abstract classes.
    std::unique_ptr<object::Object> create() const;
    bool isInstance(const object::Object& object) const;
    // `object` as a pointer to this class (what FieldInfo and MethodInfo take), or null when
    // it is not an instance.
    void* cast(object::Object& object) const;
    const void* cast(const object::Object& object) const;

    // Plain records: raw storage management for tools that hold records of a type known only
    // at run time.
    std::size_t size() const { return size_; }
    std::size_t alignment() const { return alignment_; }
    void constructAt(void* storage) const;
    void destroyAt(void* instance) const;
    void copyAssign(void* to, const void* from) const;
    // A heap-allocated default-constructed record, destroyed by the pointer.
    std::shared_ptr<void> createRecord() const;

    // Enums.
    std::span<const Enumerator> enumerators() const { return enumerators_; }
    const std::string* enumeratorName(std::int64_t value) const;
    std::optional<std::int64_t> enumeratorValue(std::string_view name) const;

private:
    friend class TypeRegistry;
    friend class FieldInfo;
    friend class MethodInfo;
    template <class T>
    friend class TypeBuilder;

    enum class State : std::uint8_t { Unbuilt, Building, Built };

    void checkFieldKeys(const nlohmann::json& in, DeserializationContext& ctx) const;
    // Completes the type once its reflect() function has run: inherits from the base.
    void finish();
    void reset();

    std::string name_;
    TypeKind kind_ = TypeKind::Record;
    std::type_index typeIndex_;
    const TypeInfo* base_ = nullptr;
    void* (*upcast_)(void*) = nullptr; // this type's pointer -> base's pointer
    bool abstract_ = false;
    std::optional<int> ownExecutionOrder_;
    int executionOrder_ = 0;
    AttributeList attributes_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    std::vector<FieldInfo> staticFields_;
    std::vector<MethodInfo> staticMethods_;
    std::vector<Enumerator> enumerators_;

    std::unique_ptr<object::Object> (*createObject_)() = nullptr;
    bool (*isInstance_)(const object::Object&) = nullptr;
    void* (*castObject_)(object::Object&) = nullptr;

    std::size_t size_ = 0;
    std::size_t alignment_ = 0;
    void (*constructAt_)(void*) = nullptr;
    void (*destroyAt_)(void*) = nullptr;
    void (*copyAssign_)(void*, const void*) = nullptr;

    State state_ = State::Unbuilt;
};

} // namespace engine::reflect
