/*
 * Answers queries about a reflected type and moves its field values between instances, JSON and
 * other instances. Instance fields and methods are flattened: finish() copies the base's lists
 * into the subclass, so later lookups and JSON loops read a single vector. Attributes and static
 * members stay with their own class, and their lookups walk the base chain instead.
 * TypeRegistry::ensure() drives the life cycle: the build function fills the members, finish()
 * merges the base, and reset() empties the type again if a step throws.
 */
#include "engine/reflect/TypeInfo.h"

#include "engine/datafile/UnknownKey.h"
#include "engine/object/Object.h"
#include "engine/reflect/DeserializationContext.h"
#include "engine/reflect/JsonIo.h"
#include "engine/reflect/ReflectionError.h"
#include "engine/reflect/SerializationContext.h"

#include <fmt/format.h>
#include <new>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine::reflect {

// The search for the last dot stops at the first '<', so dots inside template arguments don't
// count: "A.B<C.D>" gives "B<C.D>", not "D>". Without a '<', templateStart is npos and substr
// covers the whole name. The view points into name_.
std::string_view TypeInfo::shortName() const {
    std::string_view name = name_;
    const std::size_t templateStart = name.find('<');
    const std::size_t dot = name.substr(0, templateStart).rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// Compares addresses, not names, which works because the registry keeps one TypeInfo per type. A
// type counts as its own isA.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base_) {
        if (type == &other) {
            return true;
        }
    }
    return false;
}

// The nearest class wins: a subclass attribute hides one with the same key on a base.
const Value* TypeInfo::findAttribute(std::string_view key) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base_) {
        if (const Value* value = type->attributes_.find(key)) {
            return value;
        }
    }
    return nullptr;
}

namespace {

template <class Member>
const Member* findByName(std::span<const Member> members, std::string_view name) {
    for (const Member& member : members) {
        if (member.name() == name) {
            return &member;
        }
    }
    return nullptr;
}

} // namespace

// Needs no walk up the bases, since finish() has already put the inherited fields into fields_.
// Before finish() it sees just the type's own.
const FieldInfo* TypeInfo::findField(std::string_view name) const {
    return findByName<FieldInfo>(fields_, name);
}

const MethodInfo* TypeInfo::findMethod(std::string_view name) const {
    return findByName<MethodInfo>(methods_, name);
}

// finish() doesn't merge static members, so the chain is walked here, and a subclass's static
// field hides a base's of the same name.
const FieldInfo* TypeInfo::findStaticField(std::string_view name) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base_) {
        if (const FieldInfo* field = findByName<FieldInfo>(type->staticFields_, name)) {
            return field;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::findStaticMethod(std::string_view name) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->base_) {
        if (const MethodInfo* method = findByName<MethodInfo>(type->staticMethods_, name)) {
            return method;
        }
    }
    return nullptr;
}

void TypeInfo::fieldsToJson(const void* instance, nlohmann::json& out,
                            SerializationContext& ctx) const {
    // Replaces whatever the caller passed in, so a type without fields yields {} rather than null.
    out = nlohmann::json::object();
    for (const FieldInfo& field : fields_) {
        // The scope lasts until the end of the iteration, so nested conversions run with this
        // field on the path.
        JsonPath::Scope scope(ctx.path(), field.name());
        field.toJson(instance, out[field.name()], ctx);
    }
}

void TypeInfo::fieldsFromJson(void* instance, const nlohmann::json& in,
                              DeserializationContext& ctx) const {
    // Has to come first: the key check and the lookups below treat the input as an object.
    JsonIo::requireObject(in, ctx);
    // The key check runs before the first field is written.
    if (ctx.refusesUnknownKeys()) {
        checkFieldKeys(in, ctx);
    }
    // Fields are read in fields_ order, base first, whatever order the keys have in the JSON.
    for (const FieldInfo& field : fields_) {
        const auto it = in.find(field.name());
        if (it != in.end()) {
            JsonPath::Scope scope(ctx.path(), field.name());
            field.fromJson(instance, *it, ctx);
        }
    }
}

void TypeInfo::checkFieldKeys(const nlohmann::json& in, DeserializationContext& ctx) const {
    for (const auto& [key, value] : in.items()) {
        if (findField(key) == nullptr) {
            // The list of accepted names serves only the error message, so it is built once an
            // unknown key turns up.
            std::vector<std::string_view> known;
            for (const FieldInfo& field : fields_) {
                known.push_back(field.name());
            }
            JsonPath::Scope scope(ctx.path(), key);
            ctx.fail(
                datafile::UnknownKey::reason(fmt::format("{} field", shortName()), key, known));
        }
    }
    // A missing field has no key to point at, so this failure is reported at the path of the
    // object itself.
    for (const FieldInfo& field : fields_) {
        if (field.hasAttribute(FieldInfo::kRequiredAttribute) && !in.contains(field.name())) {
            ctx.fail(fmt::format("missing \"{}\": a {} in a data file must set it", field.name(),
                                 shortName()));
        }
    }
}

void TypeInfo::copyFields(const void* from, void* to) const {
    for (const FieldInfo& field : fields_) {
        field.copy(from, to);
    }
}

std::unique_ptr<object::Object> TypeInfo::create() const {
    if (createObject_ == nullptr) {
        throw ReflectionError(fmt::format("{} cannot be created (abstract, not an object class, "
                                          "or not default-constructible)",
                                          name_));
    }
    return createObject_();
}

bool TypeInfo::isInstance(const object::Object& object) const {
    return isInstance_ != nullptr && isInstance_(object);
}

void* TypeInfo::cast(object::Object& object) const {
    return castObject_ ? castObject_(object) : nullptr;
}

const void* TypeInfo::cast(const object::Object& object) const {
    // One function pointer taking a mutable object serves both overloads; constness is dropped for
    // the call and restored by the return type.
    return castObject_ ? castObject_(const_cast<object::Object&>(object)) : nullptr;
}

void TypeInfo::constructAt(void* storage) const {
    if (constructAt_ == nullptr) {
        throw ReflectionError(fmt::format("{} is not a default-constructible record", name_));
    }
    constructAt_(storage);
}

// Does nothing when no destroy function is set, whereas constructAt() and copyAssign() throw in
// that case.
void TypeInfo::destroyAt(void* instance) const {
    if (destroyAt_ != nullptr) {
        destroyAt_(instance);
    }
}

void TypeInfo::copyAssign(void* to, const void* from) const {
    if (copyAssign_ == nullptr) {
        throw ReflectionError(fmt::format("{} is not a copyable record", name_));
    }
    copyAssign_(to, from);
}

std::shared_ptr<void> TypeInfo::createRecord() const {
    const std::align_val_t align{alignment_};
    void* storage = ::operator new(size_, align);
    // constructAt() throws when the type has no construct function, and the constructor itself may
    // throw too. No shared_ptr owns the storage yet, so it is released here.
    try {
        constructAt(storage);
    } catch (...) {
        ::operator delete(storage, align);
        throw;
    }
    // The memory came from the aligned operator new, so the deleter must pass the same alignment
    // to the matching delete. It also captures this, so the TypeInfo has to outlive the record.
    return std::shared_ptr<void>(storage, [this, align](void* instance) {
        destroyAt_(instance);
        ::operator delete(instance, align);
    });
}

// When two enumerators share a value, the first one registered gives the name. The pointer refers
// into enumerators_.
const std::string* TypeInfo::enumeratorName(std::int64_t value) const {
    for (const Enumerator& e : enumerators_) {
        if (e.value == value) {
            return &e.name;
        }
    }
    return nullptr;
}

std::optional<std::int64_t> TypeInfo::enumeratorValue(std::string_view name) const {
    for (const Enumerator& e : enumerators_) {
        if (e.name == name) {
            return e.value;
        }
    }
    return std::nullopt;
}

void TypeInfo::finish() {
    for (FieldInfo& field : staticFields_) {
        field.declaringType_ = field.listedIn_ = this;
    }
    for (MethodInfo& method : staticMethods_) {
        method.declaringType_ = method.listedIn_ = this;
    }
    // A root type has nothing to merge, so its own members are just stamped with this type.
    if (base_ == nullptr) {
        executionOrder_ = ownExecutionOrder_.value_or(0);
        for (FieldInfo& field : fields_) {
            field.declaringType_ = field.listedIn_ = this;
        }
        for (MethodInfo& method : methods_) {
            method.declaringType_ = method.listedIn_ = this;
        }
        return;
    }
    // A base still in the Building state has incomplete field and method lists, and copying them
    // would silently lose members.
    if (base_->state_ != State::Built) {
        throw std::logic_error(fmt::format("{}: base class {} is not fully registered (cyclic "
                                           "registration)",
                                           name_, base_->name_));
    }
    // The optional tells an explicit 0 from no setting: with a base order of 5, a subclass that
    // sets nothing gets 5, and one that sets 0 gets 0.
    executionOrder_ = ownExecutionOrder_.value_or(base_->executionOrder_);

    // The copies keep declaringType_ pointing at the class that declared the field; only listedIn_
    // changes to this type. The base's own entries stay untouched.
    std::vector<FieldInfo> fields(base_->fields_);
    for (FieldInfo& field : fields) {
        field.listedIn_ = this;
    }
    for (FieldInfo& field : fields_) {
        // Unlike methods, fields can't be redeclared: both would claim the same JSON key and the
        // same findField() name.
        if (findByName<FieldInfo>(base_->fields_, field.name()) != nullptr) {
            throw std::logic_error(fmt::format("{}: field \"{}\" is already declared by {}", name_,
                                               field.name(), base_->name_));
        }
        field.declaringType_ = field.listedIn_ = this;
        fields.push_back(std::move(field));
    }
    fields_ = std::move(fields);

    std::vector<MethodInfo> methods(base_->methods_);
    for (MethodInfo& method : methods) {
        method.listedIn_ = this;
    }
    for (MethodInfo& method : methods_) {
        method.declaringType_ = method.listedIn_ = this;
        bool replaced = false;
        for (MethodInfo& inherited : methods) {
            if (inherited.name() == method.name()) {
                // The override takes over the base's slot, so order is kept: base [A, B] with own
                // [B, C] gives [A, own B, C].
                inherited = std::move(method);
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            methods.push_back(std::move(method));
        }
    }
    methods_ = std::move(methods);
}

// Returns the type to its state before the build, so ensure() can try again on the same object.
// typeIndex_ stays, as it is the type's identity. A new member that a build can set must be
// cleared here too, or a failed attempt leaks into the next.
void TypeInfo::reset() {
    name_.clear();
    kind_ = TypeKind::Record;
    base_ = nullptr;
    upcast_ = nullptr;
    abstract_ = false;
    ownExecutionOrder_.reset();
    executionOrder_ = 0;
    attributes_ = {};
    fields_.clear();
    methods_.clear();
    staticFields_.clear();
    staticMethods_.clear();
    enumerators_.clear();
    createObject_ = nullptr;
    isInstance_ = nullptr;
    castObject_ = nullptr;
    size_ = alignment_ = 0;
    constructAt_ = nullptr;
    destroyAt_ = nullptr;
    copyAssign_ = nullptr;
    state_ = State::Unbuilt;
}

} // namespace engine::reflect
