#pragma once

#include "engine/math/Color.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace engine::ui {
class Button;
class Image;
class RectTransform;
} // namespace engine::ui

namespace demo {

// Builders for the demo screens, which are made in code when their scene starts (UI objects
// need rectangles, which scene files do not describe).
class DemoUi {
public:
    DemoUi() = delete;

    // A screen overlay canvas scaled from 720×1280, with a raycaster; makes the scene's event
    // system when there is none.
    static engine::ui::RectTransform& canvas(std::string name);
    // A plain coloured image filling `rect`.
    static engine::ui::Image& fill(engine::ui::RectTransform& rect,
                                   const engine::math::Color& color);
    // A text filling `parent`, not a touch target.
    static engine::ui::Text&
    label(engine::ui::RectTransform& parent, std::string text, float size,
          const engine::math::Color& color,
          engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);
    // A coloured button with a label on `rect`, running `onClick` when clicked.
    static engine::ui::Button& button(engine::ui::RectTransform& rect, std::string text,
                                      const engine::math::Color& color,
                                      std::function<void()> onClick);
};

} // namespace demo
