/*
 * Describes the asset tests' classes to the reflection system, giving each its base and its
 * fields. The field names are the keys that the JSON files use, so renaming one here breaks the
 * files that set it.
 */
#include "AssetTestTypes.h"

#include "engine/reflect/Reflect.h"

namespace assettest {

CLIMB_REFLECT(Spacing) {
    type.base<engine::core::DataAsset>()
        .field("value", &Spacing::value)
        .field("other", &Spacing::other);
}

CLIMB_REFLECT(Step) {
    type.base<engine::core::Component>()
        .field("index", &Step::index)
        .field("label", &Step::label)
        .field("next", &Step::next)
        .field("spacing", &Step::spacing)
        .field("side", &Step::side)
        .field("outside", &Step::outside);
}

CLIMB_REFLECT(Ladder) {
    type.base<engine::core::Component>()
        .field("stepTemplate", &Ladder::stepTemplate)
        .field("steps", &Ladder::steps);
}

void registerTypes() {
    engine::reflect::registerTypes<Spacing, Step, Ladder>();
}

} // namespace assettest
