#pragma once

#include "engine/reflect/Reflected.h"

namespace Corvane::Internal::Configuration {

// The life stage of the game as the kit's configuration states it (GameInfos::GameState).
enum class GameStateDto : int { SL = 1, Live = 2, Killed = 3 };

CLIMB_REFLECT_EXTERNAL(GameStateDto);

} // namespace Corvane::Internal::Configuration
