#pragma once

#include "engine/core/DataAsset.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/ui/Sprite.h"

#include <string_view>
#include <vector>

namespace engine::ui {

// The sprites a text label can show inline with <sprite=N> or <sprite name="x">; a sprite is
// found by its index or by its asset name.
class SpriteSet : public core::DataAsset {
public:
    CLIMB_REFLECTED(SpriteSet);

    std::vector<object::Ref<Sprite>> sprites;

    const Sprite* find(int index) const;
    const Sprite* find(std::string_view name) const;
};

} // namespace engine::ui
