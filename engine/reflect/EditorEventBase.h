#pragma once

#include "engine/object/ObjectId.h"
#include "engine/reflect/PersistentCall.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Value.h"

#include <exception>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::reflect {

class DeserializationContext;
class SerializationContext;

// The kind of one argument an event passes.
struct EventArgument {
    ValueKind kind;
    TypeGetter type;
};

// The part of EditorEvent that does not depend on its argument types: the persistent calls,
// their binding (checked against the target's class) and their JSON form
//   {"calls": [{"target": <ref>, "method": "OnHold"},
//              {"target": <ref>, "method": "SetActive", "argument": false},
//              {"target": <ref>, "method": "SetSpeed", "dynamic": true}]}
class EditorEventBase {
public:
    // Receives the message of every exception thrown by a call or listener during invoke();
    // the remaining calls still run. The default handler prints to stderr.
    using ErrorHandler = std::function<void(const std::string& message)>;
    static void setErrorHandler(ErrorHandler handler);

    std::span<const PersistentCall> persistentCalls() const { return calls_; }

    // Bind operation `method` of object `target` (which must exist and be of a registered
    // class): without argument, with a fixed argument, or passing the event's arguments.
    // Throw ReflectionError when the operation does not exist or its parameters do not fit.
    void addPersistentCall(object::ObjectId target, std::string_view method);
    void addPersistentCall(object::ObjectId target, std::string_view method, const Value& argument);
    void addDynamicCall(object::ObjectId target, std::string_view method);
    void clearPersistentCalls();
    // Same argument types required (else ReflectionError); run-time listeners are not copied.
    void copyPersistentCallsFrom(const EditorEventBase& other);

    // Reading replaces the persistent calls; a call that cannot be bound fails the read with
    // the path of the offending part.
    void toJson(nlohmann::json& out, SerializationContext& ctx) const;
    void fromJson(const nlohmann::json& in, DeserializationContext& ctx);

protected:
    explicit EditorEventBase(std::span<const EventArgument> arguments) : arguments_(arguments) {}
    EditorEventBase(EditorEventBase&&) = default;
    EditorEventBase& operator=(EditorEventBase&&) = default;
    ~EditorEventBase() = default;

    bool hasDynamicCalls() const { return dynamicCalls_ > 0; }
    // Calls every persistent call whose target is still live; `eventArgs` feed dynamic calls.
    void invokePersistent(std::span<const Value> eventArgs);
    static void reportError(const std::string& message);
    static void reportListenerError(const std::exception_ptr& error);

    int invokeDepth_ = 0;

private:
    // Checks `method` of `targetType` against the mode; throws ReflectionError with the reason.
    PersistentCall bind(const TypeInfo& targetType, object::ObjectId target,
                        std::string_view method, PersistentCall::Mode mode,
                        const Value* argument) const;
    void add(PersistentCall call);
    void requireNotInvoking() const;

    std::span<const EventArgument> arguments_;
    std::vector<PersistentCall> calls_;
    int dynamicCalls_ = 0;
};

} // namespace engine::reflect
