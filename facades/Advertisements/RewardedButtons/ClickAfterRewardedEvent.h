#pragma once

#include "engine/reflect/EditorEvent.h"

namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons {

// Raised with whether the reward was granted; listeners are bound in the editor data.
using ClickAfterRewardedEvent = engine::reflect::EditorEvent<bool>;

} // namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons
