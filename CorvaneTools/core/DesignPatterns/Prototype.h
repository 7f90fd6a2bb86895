#pragma once

#include "engine/assets/Cloner.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace CorvaneTools::Core::DesignPatterns {

// A user-interface element that serves as the template of its own copies (list
// rows, for instance). The source prototype hides itself before the first
// frame; Clone() hands out a copy placed like the source under the same parent,
// Unclone() gives a copy back for reuse (the last given back is the first
// reused). T is the concrete class, a reflected component (copies are made
// through the type registry); its object must have a RectTransform.
//
//     class Row : public Prototype<Row> {
//     protected:
//         void OnClone() override;   // the copy was handed out (new or reused)
//         void OnUnclone() override; // the copy was given back
//     };
template <class T>
class Prototype : public engine::core::Component {
public:
    CLIMB_REFLECTED(Prototype);

    // True for a source prototype: not made by Clone(), or its source is gone.
    bool IsOriginal() const { return !clonedFrom; }
    // The source prototype at the start of this copy's chain (this one for a
    // source).
    T& Original() { return IsOriginal() ? static_cast<T&>(*this) : clonedFrom->Original(); }

    // Hands out a copy, reusing the one given back last when there is one. Throws
    // std::logic_error when this object's transform is not a RectTransform.
    T& Clone() {
        T* clone = takePooled();
        if (clone == nullptr) {
            clone = &makeCopy();
        }
        clone->sceneObject().setActive(true);
        static_cast<Prototype&>(*clone).OnClone();
        return *clone;
    }

    // Gives this copy back to its source prototype: hidden until handed out
    // again. Nothing for a source prototype or a copy already given back.
    void Unclone() {
        if (IsOriginal()) {
            return;
        }
        Prototype& original = Original();
        auto& pool = original.poolClones;
        if (std::find(pool.begin(), pool.end(), static_cast<T*>(this)) != pool.end()) {
            return;
        }
        sceneObject().setActive(false);
        OnUnclone();
        pool.emplace_back(static_cast<T*>(this));
    }

protected:
    Prototype() = default;

    virtual void OnClone() = 0;
    virtual void OnUnclone() = 0;

    // The prototype itself is never shown.
    void onStart() override {
        if (IsOriginal()) {
            sceneObject().setActive(false);
        }
    }

    // Copies given back go with their source; copies still handed out stay.
    void onDestroy() override {
        engine::core::World& world = engine::core::World::current();
        for (const engine::object::Ref<T>& pooled : poolClones) {
            if (T* clone = pooled.get()) {
                world.destroy(clone->sceneObject());
            }
        }
        poolClones.clear();
    }

    // The source prototype this copy was made from; none for a source prototype.
    engine::object::Ref<T> clonedFrom;
    // Copies given back to this source prototype, ready for reuse.
    std::vector<engine::object::Ref<T>> poolClones;

private:
    T* takePooled() {
        while (!poolClones.empty()) {
            T* pooled = poolClones.back().get();
            poolClones.pop_back();
            if (pooled != nullptr) {
                return pooled;
            }
        }
        return nullptr;
    }

    T& makeCopy() {
        engine::core::Transform& source = transform();
        const engine::ui::RectTransform* sourceRect = engine::ui::RectTransform::of(source);
        if (sourceRect == nullptr) {
            throw std::logic_error("'" + sceneObject().name() +
                                   "' can't be cloned: a prototype needs a RectTransform");
        }
        engine::assets::Cloner::Placement placement;
        placement.parent = source.parent();
        placement.worldPositionStays = false;
        T& copy = static_cast<T&>(engine::assets::Cloner::instantiate(
            static_cast<engine::core::Component&>(*this), placement));
        engine::core::Transform& placed = copy.transform();
        placed.setLocalPosition(source.localPosition());
        placed.setLocalRotation(source.localRotation());
        placed.setLocalScale(source.localScale());
        if (engine::ui::RectTransform* rect = engine::ui::RectTransform::of(placed)) {
            rect->setAnchors(sourceRect->anchorMin(), sourceRect->anchorMax());
            rect->setPivot(sourceRect->pivot());
            rect->setSizeDelta(sourceRect->sizeDelta());
        }
        static_cast<Prototype&>(copy).clonedFrom = static_cast<T*>(this);
        return copy;
    }
};

template <class T>
void Prototype<T>::reflect(engine::reflect::TypeBuilder<Prototype>& type) {
    type.template base<engine::core::Component>().abstract();
}

} // namespace CorvaneTools::Core::DesignPatterns
