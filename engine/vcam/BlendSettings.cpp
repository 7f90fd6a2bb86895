#include "engine/vcam/BlendSettings.h"

#include "engine/reflect/Reflect.h"

namespace engine::vcam {

namespace {

// How specifically `entry` names `name`: 2 by name, 1 as any camera, 0 not at all.
int matchOf(std::string_view entry, std::string_view name) {
    if (!name.empty() && entry == name) {
        return 2;
    }
    return entry == CustomBlend::kAnyCamera ? 1 : 0;
}

} // namespace

const BlendDefinition* BlendSettings::find(std::string_view from, std::string_view to) const {
    const BlendDefinition* best = nullptr;
    int bestScore = 0;
    for (const CustomBlend& entry : blends) {
        const int fromMatch = matchOf(entry.from, from);
        const int toMatch = matchOf(entry.to, to);
        if (fromMatch == 0 || toMatch == 0) {
            continue;
        }
        // The outgoing name counts more than the incoming one.
        const int score = fromMatch * 3 + toMatch;
        if (score > bestScore) {
            best = &entry.blend;
            bestScore = score;
        }
    }
    return best;
}

CLIMB_REFLECT(CustomBlend) {
    type.field("from", &CustomBlend::from)
        .field("to", &CustomBlend::to)
        .field("blend", &CustomBlend::blend);
}

CLIMB_REFLECT(BlendSettings) {
    type.base<core::DataAsset>().field("blends", &BlendSettings::blends);
}

} // namespace engine::vcam
