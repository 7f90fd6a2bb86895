#pragma once

#include "engine/reflect/Reflected.h"

namespace engine::ui {

// How a root canvas is drawn: over the screen in pixels, or placed in the 3D world by its
// transform and drawn by the camera.
enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
CLIMB_REFLECT_EXTERNAL(RenderMode);

} // namespace engine::ui
