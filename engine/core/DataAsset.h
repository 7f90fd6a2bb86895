#pragma once

#include "engine/object/Object.h"
#include "engine/reflect/Reflected.h"

namespace engine::core {

class World;

// Shared data that lives outside scenes (settings, event channels, layouts). Loaded once by
// name and shared by everyone who refers to it; never copied unless code asks for a copy.
class DataAsset : public object::Object {
public:
    CLIMB_REFLECTED(DataAsset);

    // Runs once after the asset's fields are set (loaded from its file or created in code).
    void notifyLoaded() {
        if (!loaded_) {
            loaded_ = true;
            onEnable();
        }
    }

protected:
    DataAsset() = default;
    virtual void onEnable() {}
    virtual void onDisable() {}

private:
    friend class World;
    void notifyDestroyed() {
        if (loaded_) {
            loaded_ = false;
            onDisable();
        }
    }
    bool loaded_ = false;
};

} // namespace engine::core
