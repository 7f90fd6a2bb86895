/*
 * Sorts an object's components into typed slots and lists, so that later passes read pointers
 * instead of casting. An update compares the stored component ids with the object's present list
 * and rebuilds everything on a difference.
 */
#include "engine/ui/UiParts.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiEventHandler.h"

namespace engine::ui {

namespace {

// A null item is a failed cast and is skipped; items beyond the list's size are dropped.
template <class T, std::size_t N>
void add(std::array<T*, N>& list, int& count, T* item) {
    if (item != nullptr && count < static_cast<int>(N)) {
        list[static_cast<std::size_t>(count++)] = item;
    }
}

} // namespace

// Ids are compared position by position, so a reordered list counts as changed. The initial
// idCount_ of -1 equals no real count, so even an object without components is rebuilt once. Lists
// longer than kMaxTracked are rebuilt on every update.
bool UiParts::matches(const core::SceneObject& object) const {
    const auto components = object.components();
    const auto count = static_cast<int>(components.size());
    if (count != idCount_ || count > kMaxTracked) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (components[static_cast<std::size_t>(i)]->id().packed() !=
            ids_[static_cast<std::size_t>(i)]) {
            return false;
        }
    }
    return true;
}

void UiParts::update(const core::SceneObject& object) {
    if (!matches(object)) {
        rebuild(object);
    }
}

// Starting from a blank value drops pointers to components that are gone. The first component of a
// single-slot kind wins.
void UiParts::rebuild(const core::SceneObject& object) {
    *this = UiParts{};
    const auto components = object.components();
    idCount_ = static_cast<int>(components.size());
    for (std::size_t i = 0; i < components.size(); ++i) {
        core::Component* c = components[i];
        if (i < ids_.size()) {
            ids_[i] = c->id().packed();
        }
        // The casts are independent tests, not alternatives, because one component may fill
        // several roles.
        if (auto* canvasPart = dynamic_cast<Canvas*>(c); canvasPart && canvas == nullptr) {
            canvas = canvasPart;
        }
        if (auto* scalerPart = dynamic_cast<CanvasScaler*>(c); scalerPart && scaler == nullptr) {
            scaler = scalerPart;
        }
        if (auto* groupPart = dynamic_cast<CanvasGroup*>(c); groupPart && group == nullptr) {
            group = groupPart;
        }
        if (auto* maskPart = dynamic_cast<RectMask*>(c); maskPart && mask == nullptr) {
            mask = maskPart;
        }
        if (auto* layout = dynamic_cast<LayoutGroup*>(c); layout && layoutGroup == nullptr) {
            layoutGroup = layout;
        }
        if (auto* element = dynamic_cast<LayoutElement*>(c); element && layoutElement == nullptr) {
            layoutElement = element;
        }
        add(graphics, graphicCount, dynamic_cast<Graphic*>(c));
        add(sources, sourceCount, dynamic_cast<LayoutSource*>(c));
        add(controllers, controllerCount, dynamic_cast<LayoutController*>(c));
        if (auto* handler = dynamic_cast<UiEventHandler*>(c);
            handler && handlerCount < kMaxPerKind) {
            // The same index in both arrays refers to one component, seen as a component and as
            // its handler interface.
            handlers[static_cast<std::size_t>(handlerCount)] = c;
            handlerInterfaces[static_cast<std::size_t>(handlerCount)] = handler;
            ++handlerCount;
        }
    }
}

} // namespace engine::ui
