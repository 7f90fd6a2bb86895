#pragma once

#include "CorvaneTools/core/DesignPatterns/Datastores/Element.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/StoreSave.h"
#include "engine/reflect/Reflected.h"
#include "engine/reflect/TypeBuilder.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace CorvaneTools::Core::DesignPatterns::Datastores {

// ElementSaveable<> is the base of every element whose state lives in its store's save file;
// ElementSaveable<T> keeps that state as the record T (see below).
template <class T = void>
class ElementSaveable;

template <>
class ElementSaveable<void> : public Element {
public:
    CLIMB_REFLECTED(ElementSaveable);

    // Empty base of the save records.
    struct ElementSave {};

    void SetStoreSave(std::shared_ptr<StoreSave> _storeSave) { storeSave = std::move(_storeSave); }
    // Writes the element's state into the store's save data; nothing here.
    virtual void Save() {}

protected:
    // `record` as JSON text with its registered fields in declaration order.
    static std::string recordToText(const engine::reflect::TypeInfo& type, const void* record);
    // Overwrites `record` from the text; false after an error line when the text is not a
    // JSON object of the record's shape.
    bool recordFromText(const engine::reflect::TypeInfo& type, void* record,
                        std::string_view text) const;
    // An error line for a save without save data (the element was never given its store's).
    void reportMissingStoreSave() const;

    // The save data of this element's store (set by the store when it initialises).
    std::shared_ptr<StoreSave> storeSave;
};

// An element whose state is the save record T: a plain struct deriving from
// ElementSaveable<>::ElementSave and registered with the type registry (CLIMB_REFLECTED). Its
// registered fields are what the save file keeps.
//
//   struct CoinSave : ElementSaveable<>::ElementSave { CLIMB_REFLECTED(CoinSave); int count = 0; };
//   class Coin : public ElementSaveable<CoinSave> {
//       void FromElementSave(const CoinSave* save) override { count = save ? save->count : 0; }
//       CoinSave ToElementSave() override { CoinSave s; s.count = count; return s; }
//   };
template <class T>
class ElementSaveable : public ElementSaveable<> {
    static_assert(std::derived_from<T, ElementSaveable<>::ElementSave>,
                  "a save record derives from ElementSaveable<>::ElementSave");

public:
    static void reflect(engine::reflect::TypeBuilder<ElementSaveable>& type) {
        type.template base<ElementSaveable<>>();
    }

    // Reads this element's record from the store's save data (none when it has none or it
    // can't be read), hands it to FromElementSave, then completes the initialisation.
    void Initialize() override {
        std::optional<T> record = readRecord();
        FromElementSave(record ? &*record : nullptr);
        Element::Initialize();
    }

    // Stores the JSON text of ToElementSave() under this element's guid.
    void Save() override {
        if (!storeSave) {
            reportMissingStoreSave();
            return;
        }
        const T record = ToElementSave();
        storeSave->SetData(Guid(), recordToText(recordType(), &record));
    }

    // The saved record, or null when there is none: keep the defaults then.
    virtual void FromElementSave(const T* _elementSave) = 0;
    virtual T ToElementSave() = 0;

private:
    static const engine::reflect::TypeInfo& recordType() {
        return engine::reflect::TypeRegistry::get<T>();
    }

    std::optional<T> readRecord() const {
        const std::string text = storeSave ? storeSave->GetData(Guid()) : std::string();
        if (text.empty()) {
            return std::nullopt;
        }
        std::optional<T> record(std::in_place);
        if (!recordFromText(recordType(), &*record, text)) {
            return std::nullopt;
        }
        return record;
    }
};

} // namespace CorvaneTools::Core::DesignPatterns::Datastores
