#pragma once

#include "engine/core/DataAsset.h"
#include "engine/reflect/Reflected.h"

#include <string>
#include <string_view>

namespace engine::ui {

// A typeface for text labels. Text items in the draw list and FontMetrics calls name a font by
// its key: the file when set, otherwise the asset's name. The empty key (a label without a
// font) is the bundled default font the backend loads.
class Font : public core::DataAsset {
public:
    CLIMB_REFLECTED(Font);

    // Path of the TrueType file the backend loads, if any.
    std::string file;

    std::string_view key() const;

    // The key of `font`, or the default font's key for null.
    static std::string_view keyOf(const Font* font) { return font ? font->key() : ""; }
};

} // namespace engine::ui
