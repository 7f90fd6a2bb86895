#include "engine/EngineTypes.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/CoreTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/vcam/VcamTypes.h"

namespace engine {

void registerEngineTypes() {
    // The registry keeps what it has built, so once is enough for the whole process.
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    core::registerCoreTypes();
    physics::registerPhysicsTypes();
    render::registerRenderTypes();
    ui::registerUiTypes();
    vcam::registerTypes();
    audio::AudioSystem::registerTypes();
}

} // namespace engine
