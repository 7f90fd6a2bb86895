#pragma once

#include <array>
#include <cstdint>

namespace engine::core {
class Component;
class SceneObject;
} // namespace engine::core

namespace engine::ui {

class Canvas;
class CanvasGroup;
class CanvasScaler;
class Graphic;
class LayoutController;
class LayoutElement;
class LayoutGroup;
class LayoutSource;
class RectMask;
class UiEventHandler;

// The UI components of one object, found once and kept until the object's component list
// changes (the per-frame passes would otherwise search every object's components with
// dynamic casts). Only the component list is cached: enabled states are read live. Up to
// kMaxPerKind components of each kind are kept.
struct UiParts {
    static constexpr int kMaxPerKind = 6;
    static constexpr int kMaxTracked = 12;

    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    LayoutGroup* layoutGroup = nullptr;
    LayoutElement* layoutElement = nullptr;
    std::array<Graphic*, kMaxPerKind> graphics{};
    int graphicCount = 0;
    std::array<LayoutSource*, kMaxPerKind> sources{};
    int sourceCount = 0;
    std::array<LayoutController*, kMaxPerKind> controllers{};
    int controllerCount = 0;
    std::array<core::Component*, kMaxPerKind> handlers{};
    std::array<UiEventHandler*, kMaxPerKind> handlerInterfaces{};
    int handlerCount = 0;

    // Brings the cache up to date with `object`'s components.
    void update(const core::SceneObject& object);

private:
    bool matches(const core::SceneObject& object) const;
    void rebuild(const core::SceneObject& object);

    // Identity of the cached component list: the ids of its components.
    std::array<std::uint64_t, kMaxTracked> ids_{};
    int idCount_ = -1;
};

} // namespace engine::ui
