/*
 * Describes the test classes to the reflection system, giving each field the name that asset files
 * use as its JSON key.
 */
#include "AssetTestTypes.h"

#include "engine/reflect/Reflect.h"

namespace assettest {

CLIMB_REFLECT(Spacing) {
    type.base<engine::core::DataAsset>()
        .field("value", &Spacing::value)
        .field("other", &Spacing::other);
}

// The attribute belongs to the field named just before it, so a file must give `guid` but may
// leave out `label`.
CLIMB_REFLECT(Identified) {
    type.base<engine::core::DataAsset>()
        .field("guid", &Identified::guid)
        .attr(std::string(engine::reflect::FieldInfo::kRequiredAttribute))
        .field("label", &Identified::label);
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

// The AssetFixture constructor calls this, so it runs again for each test in the process.
void registerTypes() {
    engine::reflect::registerTypes<Spacing, Identified, Step, Ladder>();
}

} // namespace assettest
