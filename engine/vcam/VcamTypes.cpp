/*
 * Hands the module's components and data assets to the type registry in one call; a new one must
 * join this list.
 */
#include "engine/vcam/VcamTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/vcam/BlendSettings.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/NoiseSettings.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine::vcam {

void registerTypes() {
    reflect::registerTypes<VirtualCamera, CameraBrain, NoiseSettings, BlendSettings>();
}

} // namespace engine::vcam
