#pragma once

#include "engine/reflect/EditorEventBase.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldTypeName.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/ValueTraits.h"

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::reflect {

// An event a component exposes as a field: scene files bind "persistent calls" to it (target
// object + operation name, resolved through the registry at load), and code adds run-time
// listeners. invoke() runs the persistent calls in order, then the listeners in the order they
// were added; calls whose target is gone are skipped; an exception in one call is reported to
// the error handler and the rest still run.
//
// Listeners may be added or removed from inside invoke(): a listener added during an invoke
// first runs on the next one, a removed one does not run again. The persistent calls must not
// be changed from inside the event's own invoke (that throws std::logic_error). The event must
// outlive its invoke(), which holds for a component's event since destruction completes at
// the end of the frame.
template <class... Args>
class EditorEvent : public EditorEventBase {
    static_assert((HasValueTraits<std::remove_cvref_t<Args>> && ...),
                  "EditorEvent arguments must have a Value form");

public:
    using ListenerId = std::uint64_t;

    EditorEvent() : EditorEventBase(kArguments) {}
    EditorEvent(const EditorEvent&) = delete;
    EditorEvent& operator=(const EditorEvent&) = delete;
    EditorEvent(EditorEvent&&) = default;
    EditorEvent& operator=(EditorEvent&&) = default;
    ~EditorEvent() = default;

    template <class F>
    requires std::is_invocable_v<F&, Args...> ListenerId addListener(F&& listener) {
        const ListenerId id = ++lastListenerId_;
        listeners_.push_back(std::make_unique<Listener>(
            Listener{id, std::function<void(Args...)>(std::forward<F>(listener)), true}));
        return id;
    }

    // False when no listener has that id (already removed).
    bool removeListener(ListenerId id) {
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            Listener& listener = *listeners_[i];
            if (listener.id == id && listener.active) {
                if (invokeDepth_ > 0) {
                    listener.active = false;
                    needsCompaction_ = true;
                } else {
                    listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return true;
            }
        }
        return false;
    }

    void removeAllListeners() {
        if (invokeDepth_ > 0) {
            for (auto& listener : listeners_) {
                listener->active = false;
            }
            needsCompaction_ = true;
        } else {
            listeners_.clear();
        }
    }

    std::size_t listenerCount() const {
        std::size_t count = 0;
        for (const auto& listener : listeners_) {
            count += listener->active ? 1 : 0;
        }
        return count;
    }

    void invoke(Args... args) {
        InvokeScope scope(*this);
        if (hasDynamicCalls()) {
            const std::array<Value, sizeof...(Args)> values{
                ValueTraits<std::remove_cvref_t<Args>>::toValue(args)...};
            invokePersistent(values);
        } else if (!persistentCalls().empty()) {
            invokePersistent({});
        }
        // Listeners added by a listener wait for the next invoke; the Listener objects do not
        // move when the list grows.
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Listener* listener = listeners_[i].get();
            if (!listener->active) {
                continue;
            }
            try {
                listener->function(args...);
            } catch (...) {
                reportListenerError(std::current_exception());
            }
        }
    }

private:
    // Tracks nesting; the outermost invoke drops listeners removed while it ran.
    class InvokeScope {
    public:
        explicit InvokeScope(EditorEvent& event) : event_(event) { ++event_.invokeDepth_; }
        ~InvokeScope() {
            if (--event_.invokeDepth_ == 0 && event_.needsCompaction_) {
                std::erase_if(event_.listeners_,
                              [](const auto& listener) { return !listener->active; });
                event_.needsCompaction_ = false;
            }
        }
        InvokeScope(const InvokeScope&) = delete;
        InvokeScope& operator=(const InvokeScope&) = delete;

    private:
        EditorEvent& event_;
    };

    struct Listener {
        ListenerId id;
        std::function<void(Args...)> function;
        bool active;
    };

    static constexpr std::array<EventArgument, sizeof...(Args)> kArguments{
        EventArgument{ValueTraits<std::remove_cvref_t<Args>>::kind,
                      &ValueTraits<std::remove_cvref_t<Args>>::type}...};

    std::vector<std::unique_ptr<Listener>> listeners_;
    ListenerId lastListenerId_ = 0;
    bool needsCompaction_ = false;
};

template <class... Args>
struct FieldCodec<EditorEvent<Args...>> {
    static void toJson(const EditorEvent<Args...>& event, nlohmann::json& out,
                       SerializationContext& ctx) {
        event.toJson(out, ctx);
    }
    static void fromJson(EditorEvent<Args...>& event, const nlohmann::json& in,
                         DeserializationContext& ctx) {
        event.fromJson(in, ctx);
    }
    static void copy(const EditorEvent<Args...>& from, EditorEvent<Args...>& to) {
        to.copyPersistentCallsFrom(from);
    }
};

template <class... Args>
struct FieldTypeName<EditorEvent<Args...>> {
    static std::string name() {
        std::string out = "EditorEvent<";
        std::size_t index = 0;
        ((out += (index++ > 0 ? ", " : "") + FieldTypeName<std::remove_cvref_t<Args>>::name()),
         ...);
        return out + ">";
    }
};

} // namespace engine::reflect
