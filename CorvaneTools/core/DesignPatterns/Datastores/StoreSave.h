#pragma once

#include "CorvaneTools/core/FileSaving/SaveData.h"

#include <string>
#include <string_view>
#include <vector>

namespace CorvaneTools::Core::DesignPatterns::Datastores {

// The save file of one saveable store: a record per element identifier, each holding that
// element's state as JSON text. File content:
//   {"datas":[{"guid":"<element guid>","value":"<JSON text of the element's record>"},...]}
// with the records in the order they were first written.
class StoreSave : public FileSaving::SaveData {
public:
    class Data {
    public:
        explicit Data(std::string _guid) : guid(std::move(_guid)) {}
        const std::string& Guid() const { return guid; }
        const std::string& Value() const { return value; }
        void SetValue(std::string _value) { value = std::move(_value); }

    private:
        std::string guid;
        std::string value;
    };

    // Saved as "<saveName>.save" in the persistent data folder.
    explicit StoreSave(std::string saveName);

    std::vector<Data> datas;

    // The value of the first record with that guid; empty when there is none.
    std::string GetData(std::string_view _guid) const;
    // Sets the value of the first record with that guid, appending a record when there is none.
    void SetData(std::string_view _guid, std::string _data);

protected:
    nlohmann::json toJson() const override;
    void fromJson(const nlohmann::json& json) override;
    void resetData() override { datas.clear(); }
};

} // namespace CorvaneTools::Core::DesignPatterns::Datastores
