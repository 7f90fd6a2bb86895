#pragma once

#include "ChannelTestTypes.h"
#include "_Game/Scripts/Events/BaseEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/object/Ref.h"
#include "engine/support/EngineFixture.h"

#include <string>

// A running engine with the game's classes registered, and helpers that make channels and
// listeners wired in code.
class ChannelFixture : public engine::testing::EngineFixture {
protected:
    ChannelFixture() { registerChannelTestTypes(); }

    template <class Channel>
    Channel& makeChannel(const std::string& name = "Channel") {
        Channel& channel = world().createDataAsset<Channel>();
        channel.Name = name;
        channel.notifyLoaded();
        return channel;
    }

    // A listener on its own scene object, subscribed to `channel` (when given) as it wakes up.
    template <class Listener, class Channel>
    Listener& makeListener(Channel* channel, const std::string& objectName) {
        engine::core::SceneObject& object = world().createSceneObject(objectName);
        object.setActive(false);
        Listener& listener = object.template addComponent<Listener>();
        listener.Event = channel;
        object.setActive(true);
        return listener;
    }

    ChannelProbe& makeProbe(const std::string& name = "Probe") {
        return world().createSceneObject(name).addComponent<ChannelProbe>();
    }
};
