/*
 * Looks up sprites by position or by name, answering null when nothing matches.
 */
#include "engine/ui/SpriteSet.h"

#include "engine/reflect/Reflect.h"

namespace engine::ui {

CLIMB_REFLECT(SpriteSet) {
    type.name("engine.ui.SpriteSet").base<core::DataAsset>().field("sprites", &SpriteSet::sprites);
}

const Sprite* SpriteSet::find(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= sprites.size()) {
        return nullptr;
    }
    // An empty slot also yields null, so callers must check even for an index in range.
    return sprites[static_cast<std::size_t>(index)].get();
}

const Sprite* SpriteSet::find(std::string_view name) const {
    // Empty slots are skipped; among equal names the first wins.
    for (const auto& sprite : sprites) {
        if (const Sprite* s = sprite.get(); s && s->name() == name) {
            return s;
        }
    }
    return nullptr;
}

} // namespace engine::ui
