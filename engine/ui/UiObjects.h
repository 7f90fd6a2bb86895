#pragma once

#include <string>

namespace engine::core {
class Scene;
class Transform;
} // namespace engine::core

namespace engine::ui {

class RectTransform;

// A new active UI object (with a RectTransform) under `parent`, or at the root of `scene`
// (the active scene when none). Its rectangle is placed in the parent at once.
RectTransform& createUiObject(std::string name, core::Transform* parent = nullptr,
                              core::Scene* scene = nullptr);

} // namespace engine::ui
