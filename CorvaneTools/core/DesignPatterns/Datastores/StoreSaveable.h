#pragma once

#include "CorvaneTools/core/DesignPatterns/Datastores/ElementSaveable.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/Store.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/StoreSave.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/Uuid.h"
#include "engine/log/Log.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeBuilder.h"

#include <concepts>
#include <memory>
#include <string>

namespace CorvaneTools::Core::DesignPatterns::Datastores {

// A store whose elements keep their state in one save file, "<saveName>.save" in the
// persistent data folder. Initialize() loads the file and hands every element its record;
// Save() collects every element's record and replaces the file (atomically). State is written
// only when Save() is called.
template <class T>
class StoreSaveable : public Store<T> {
    static_assert(std::derived_from<T, ElementSaveable<>>,
                  "a saveable store holds ElementSaveable types");

public:
    static void reflect(engine::reflect::TypeBuilder<StoreSaveable>& type) {
        // A file that left the name out would get a fresh one at every load and never find
        // its save file again.
        type.template base<Store<T>>()
            .field("saveName", &StoreSaveable::saveName)
            .attr(std::string(engine::reflect::FieldInfo::kRequiredAttribute));
    }

    // 1. Fresh save data under saveName, loaded from its file (reset when there is none or it
    //    can't be read). 2. Every element gets the save data. 3. Every element initialises, in
    //    list order.
    void Initialize() override {
        storeSave = std::make_shared<StoreSave>(saveName);
        storeSave->load();
        for (const engine::object::Ref<T>& element : this->Elements()) {
            if (T* live = element.get()) {
                live->SetStoreSave(storeSave);
            }
        }
        Store<T>::Initialize();
    }

    // Every element saves into the save data in list order, then the file is written. False
    // when the store was never initialised (nothing written) or the file could not be written.
    virtual bool Save() {
        if (!storeSave) {
            reportNotInitialized();
            return false;
        }
        for (const engine::object::Ref<T>& element : this->Elements()) {
            if (T* live = element.get()) {
                live->Save();
            }
        }
        return storeSave->save();
    }

    // The file name, without the extension; a new store gets a random one.
    std::string saveName = Uuid::newV4Text();

protected:
    std::shared_ptr<StoreSave> storeSave;

private:
    void reportNotInitialized() const {
        engine::log::Log::error("Store {} can't save before it is initialised", saveName);
    }
};

} // namespace CorvaneTools::Core::DesignPatterns::Datastores
