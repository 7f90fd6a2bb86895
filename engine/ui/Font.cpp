/*
 * Registers the font for reflection and supplies its key, a view that editing the file string can
 * invalidate.
 */
#include "engine/ui/Font.h"

#include "engine/reflect/Reflect.h"

namespace engine::ui {

CLIMB_REFLECT(Font) {
    type.name("engine.ui.Font").base<core::DataAsset>().field("file", &Font::file);
}

std::string_view Font::key() const {
    return file.empty() ? std::string_view(name()) : std::string_view(file);
}

} // namespace engine::ui
