#pragma once

namespace engine::device {

// How the screen is held. The game is portrait; the backend reports the others.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

} // namespace engine::device
