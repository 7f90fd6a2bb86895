#pragma once

#include "_Game/Scripts/Events/BaseEvent.h"
#include "_Game/Scripts/Events/EventPayloadName.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/object/Ref.h"
#include "engine/reflect/EditorEvent.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>

// A component that subscribes to one channel while it is enabled and forwards every raise to
// the calls the scene bound to `Response` (target object and operation by name).
template <class T>
class BaseEventListener : public engine::core::Component {
public:
    CLIMB_REFLECTED(BaseEventListener) {
        type.name(std::string("BaseEventListener<") + EventPayloadName<T>::kName + ">")
            .template base<engine::core::Component>()
            .abstract()
            .field("Event", &BaseEventListener::Event)
            .field("Response", &BaseEventListener::Response)
            .field("textColor", &BaseEventListener::textColor)
            .attr("hidden")
            .method("SetTextColor", &BaseEventListener::SetTextColor)
            .method("OnEventRaised", &BaseEventListener::OnEventRaised, {"param"});
    }

    // The channel this listener subscribes to; a listener must have one.
    engine::object::Ref<BaseEvent<T>> Event;
    // Runs its calls in the order they are listed.
    engine::reflect::EditorEvent<T> Response;
    // Label colour of the editor's debugging aid: six hexadecimal RGB digits, no prefix.
    std::string textColor = "FFFDD0";

    // Only the editor's debugging aid uses the colour.
    virtual void SetTextColor() {}

    virtual void OnEventRaised(T param) { Response.invoke(param); }

    // Hook of the editor's debugging aid; nothing at run time.
    void SendPositionAndName(engine::core::Transform& /*t*/, const std::string& /*name*/) {}

protected:
    BaseEventListener() = default;

    bool receivesFrameSteps() const override { return false; }

    void onEnable() override {
        if (BaseEvent<T>* channel = Event.get()) {
            channel->RegisterListener(this);
        } else {
            engine::log::Log::error("Event listener on '" + sceneObject().name() +
                                    "' has no event channel set");
        }
    }

    void onDisable() override {
        // The channel may already be gone when the whole world is torn down.
        if (BaseEvent<T>* channel = Event.get()) {
            channel->UnregisterListener(this);
        }
    }
};
