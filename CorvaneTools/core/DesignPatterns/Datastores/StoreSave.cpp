/*
 * Keeps element states as a list of guid and value pairs and converts that list to and from the
 * save file's JSON. Both lookups scan from the front, so if a file repeats a guid, the first
 * record is the one read and updated. Values stay plain strings here; the elements parse them.
 */
#include "CorvaneTools/core/DesignPatterns/Datastores/StoreSave.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace CorvaneTools::Core::DesignPatterns::Datastores {

namespace {

// A string member of a record; an absent or null one reads as empty.
std::string readText(const nlohmann::json& record, const char* key, std::size_t index) {
    const auto found = record.find(key);
    if (found == record.end() || found->is_null()) {
        return {};
    }
    if (!found->is_string()) {
        // The message carries the path to the bad member, for example "$.datas[2].guid: expected a
        // string, got number".
        throw std::runtime_error(fmt::format("$.datas[{}].{}: expected a string, got {}", index,
                                             key, found->type_name()));
    }
    return found->get<std::string>();
}

} // namespace

StoreSave::StoreSave(std::string saveName) : SaveData(std::move(saveName), "save") {}

std::string StoreSave::GetData(std::string_view _guid) const {
    const auto found = std::find_if(datas.begin(), datas.end(),
                                    [&](const Data& data) { return data.Guid() == _guid; });
    // An unknown guid and a stored empty value look the same to the caller; ElementSaveable treats
    // both as no record.
    return found != datas.end() ? found->Value() : std::string();
}

void StoreSave::SetData(std::string_view _guid, std::string _data) {
    auto found = std::find_if(datas.begin(), datas.end(),
                              [&](const Data& data) { return data.Guid() == _guid; });
    if (found == datas.end()) {
        // Takes the iterator from insert, because growing the vector can invalidate the old one.
        found = datas.insert(datas.end(), Data(std::string(_guid)));
    }
    found->SetValue(std::move(_data));
}

nlohmann::json StoreSave::toJson() const {
    nlohmann::json records = nlohmann::json::array();
    for (const Data& data : datas) {
        records.push_back({{"guid", data.Guid()}, {"value", data.Value()}});
    }
    return {{"datas", std::move(records)}};
}

void StoreSave::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        throw std::runtime_error(fmt::format("$: expected an object, got {}", json.type_name()));
    }
    const auto records = json.find("datas");
    // Without "datas" the current records stay as they are.
    if (records == json.end()) {
        return;
    }
    if (!records->is_array()) {
        throw std::runtime_error(
            fmt::format("$.datas: expected an array, got {}", records->type_name()));
    }
    // Records are read into a separate list, so a throw at a later one leaves datas unchanged.
    std::vector<Data> read;
    read.reserve(records->size());
    for (std::size_t i = 0; i < records->size(); ++i) {
        const nlohmann::json& record = (*records)[i];
        if (!record.is_object()) {
            throw std::runtime_error(
                fmt::format("$.datas[{}]: expected an object, got {}", i, record.type_name()));
        }
        Data& data = read.emplace_back(readText(record, "guid", i));
        data.SetValue(readText(record, "value", i));
    }
    datas = std::move(read);
}

} // namespace CorvaneTools::Core::DesignPatterns::Datastores
