#pragma once

#include "_Game/Scripts/Events/EventPayloadName.h"
#include "engine/core/DataAsset.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

template <class T>
class BaseEventListener;

// An event channel: a shared data asset that announcers raise and listener components
// subscribe to while they are enabled. The asset only refers to its listeners; it owns none.
template <class T>
class BaseEvent : public engine::core::DataAsset {
public:
    CLIMB_REFLECTED(BaseEvent) {
        type.name(std::string("BaseEvent<") + EventPayloadName<T>::kName + ">")
            .template base<engine::core::DataAsset>()
            .abstract()
            .field("Name", &BaseEvent::Name)
            .method("Raise", &BaseEvent::Raise, {"value"})
            .method("RegisterListener", &BaseEvent::RegisterListener, {"listener"})
            .method("UnregisterListener", &BaseEvent::UnregisterListener, {"listener"});
    }

    // Display name of the channel; nothing reads it at run time.
    std::string Name;
    // Subscribed listeners in subscription order. Run-time state, never saved with the asset.
    std::vector<engine::object::Ref<BaseEventListener<T>>> listeners;

    // Calls every subscribed listener, the one subscribed last first.
    virtual void Raise(T value) { raiseToListeners(value); }

    // No duplicate check: a listener registered twice hears a raise twice.
    virtual void RegisterListener(BaseEventListener<T>* listener) {
        listeners.push_back(engine::object::Ref<BaseEventListener<T>>(listener));
    }

    // Removes the first occurrence; nothing happens when the listener is absent.
    virtual void UnregisterListener(BaseEventListener<T>* listener) {
        const auto found =
            std::find_if(listeners.begin(), listeners.end(),
                         [listener](const auto& entry) { return entry.get() == listener; });
        if (found != listeners.end()) {
            listeners.erase(found);
        }
    }

protected:
    BaseEvent() = default;

    // Walks the list by index from the last entry down to the first, calling whatever entry
    // sits at each index when the walk reaches it. The count is taken once: listeners added
    // during the raise are not called by it; a listener that removes itself does not disturb
    // the entries still to come (they sit at lower indices). Indices that no longer exist
    // because entries were removed meanwhile, and listeners already destroyed, are passed over.
    void raiseToListeners(T value) {
        const std::size_t count = listeners.size();
        for (std::size_t index = count; index-- > 0;) {
            if (index >= listeners.size()) {
                continue;
            }
            if (BaseEventListener<T>* listener = listeners[index].get()) {
                listener->OnEventRaised(value);
            }
        }
    }
};

#include "_Game/Scripts/Events/BaseEventListener.h"
