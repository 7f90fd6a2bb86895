#pragma once

#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace engine::ui {

// One choice of a Dropdown.
struct DropdownOption {
    CLIMB_REFLECTED(DropdownOption);

    std::string text;
    object::Ref<Sprite> image;
};

} // namespace engine::ui
