#pragma once

#include "CorvaneTools/core/DesignPatterns/Datastores/Element.h"
#include "engine/core/DataAsset.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/reflect/TypeBuilder.h"

#include <concepts>
#include <string_view>
#include <vector>

namespace CorvaneTools::Core::DesignPatterns::Datastores {

// Store<> is the base of every store; Store<T> holds a list of T elements (T derives from
// Element), set in its asset file: "elements": [{"asset": "CoinGold"}, ...].
template <class T = void>
class Store;

template <>
class Store<void> : public engine::core::DataAsset {
public:
    CLIMB_REFLECTED(Store);
};

template <class T>
class Store : public Store<> {
    static_assert(std::derived_from<T, Element>, "a store holds Element types");

public:
    static void reflect(engine::reflect::TypeBuilder<Store>& type) {
        type.template base<Store<>>().field("elements", &Store::elements);
    }

    std::vector<engine::object::Ref<T>>& Elements() { return elements; }
    const std::vector<engine::object::Ref<T>>& Elements() const { return elements; }

    // The first element with that identifier / name (ordinal comparison), or none.
    engine::object::Ref<T> GetElementByGuid(std::string_view _guid) const {
        for (const engine::object::Ref<T>& element : elements) {
            if (element && element->Guid() == _guid) {
                return element;
            }
        }
        return nullptr;
    }
    engine::object::Ref<T> GetElementByName(std::string_view _name) const {
        for (const engine::object::Ref<T>& element : elements) {
            if (element && element->Name() == _name) {
                return element;
            }
        }
        return nullptr;
    }

    // Initialises every element in list order (destroyed ones are skipped).
    virtual void Initialize() {
        for (const engine::object::Ref<T>& element : elements) {
            if (T* live = element.get()) {
                live->Initialize();
            }
        }
    }

private:
    std::vector<engine::object::Ref<T>> elements;
};

} // namespace CorvaneTools::Core::DesignPatterns::Datastores
