#pragma once

#include "engine/reflect/AttributeList.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/Value.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::object {
class Object;
}

namespace engine::reflect {

struct ParameterInfo {
    std::string name;
    ValueKind kind = ValueKind::None;
    TypeGetter typeGetter = nullptr; // enum type or referenced class
    std::optional<Value> defaultValue;

    const TypeInfo* type() const { return typeGetter ? typeGetter() : nullptr; }
};

// A public operation of a reflected type, callable with dynamic Values (console commands,
// event bindings, remote-config reactions). Static operations take no object.
class MethodInfo {
public:
    // Called with exactly parameters().size() arguments; converts them and calls the function.
    using Invoker = std::function<Value(void* self, std::span<const Value> args)>;
    static constexpr std::size_t kMaxParameters = 8;

    MethodInfo(std::string methodName, std::vector<ParameterInfo> parameterList,
               ValueKind resultKind, TypeGetter resultType, Invoker invoker, bool isStatic);

    const std::string& name() const { return name_; }
    std::span<const ParameterInfo> parameters() const { return parameters_; }
    // Parameters without a default: fewer arguments than this is an error.
    std::size_t requiredParameterCount() const;
    ValueKind returnKind() const { return returnKind_; }
    const TypeInfo* returnType() const { return returnType_ ? returnType_() : nullptr; }
    bool isStatic() const { return isStatic_; }
    const TypeInfo& declaringType() const { return *declaringType_; }
    const TypeInfo& listedIn() const { return *listedIn_; }

    const AttributeList& attributes() const { return attributes_; }
    const Value* findAttribute(std::string_view key) const { return attributes_.find(key); }
    bool hasAttribute(std::string_view key) const { return attributes_.has(key); }

    // Missing trailing arguments are taken from the defaults. Throws ReflectionError for too
    // few or too many arguments and for arguments that do not convert; whatever the called
    // function throws passes through unchanged. `self` points to an instance of listedIn()
    // (ignored by static operations).
    Value invoke(void* self, std::span<const Value> args) const;
    Value invoke(void* self, std::initializer_list<Value> args) const {
        return invoke(self, std::span<const Value>(args.begin(), args.size()));
    }
    Value invoke(object::Object& self, std::span<const Value> args) const;
    Value invoke(object::Object& self, std::initializer_list<Value> args) const {
        return invoke(self, std::span<const Value>(args.begin(), args.size()));
    }
    Value invokeStatic(std::span<const Value> args) const { return invoke(nullptr, args); }
    Value invokeStatic(std::initializer_list<Value> args) const {
        return invoke(nullptr, std::span<const Value>(args.begin(), args.size()));
    }

    // "Type.name(float power, bool canBeDanger = true)" for console help and messages.
    std::string signature() const;

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeInfo;

    void* adjust(void* self) const;
    Value invokeWithDefaults(void* self, std::span<const Value> args) const;
    Value call(void* self, std::span<const Value> args) const;
    std::string qualifiedName() const;

    std::string name_;
    std::vector<ParameterInfo> parameters_;
    ValueKind returnKind_;
    TypeGetter returnType_;
    Invoker invoker_;
    bool isStatic_;
    AttributeList attributes_;
    const TypeInfo* declaringType_ = nullptr;
    const TypeInfo* listedIn_ = nullptr;
};

// Thrown by an invoker when argument `index` does not convert; MethodInfo turns it into a
// ReflectionError naming the operation and parameter.
struct ArgumentConversionError {
    std::size_t index;
    std::string reason;
};

} // namespace engine::reflect
