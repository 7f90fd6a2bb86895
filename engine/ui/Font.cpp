#include "engine/ui/Font.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/UiReflection.h"

namespace engine::ui {

CLIMB_REFLECT(Font) {
    type.name("engine.ui.Font").field("file", &Font::file);
}

std::string_view Font::key() const {
    return file.empty() ? std::string_view(name()) : std::string_view(file);
}

} // namespace engine::ui
