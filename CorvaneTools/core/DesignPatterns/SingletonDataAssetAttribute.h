#pragma once

#include "engine/reflect/Value.h"

#include <optional>
#include <string>

namespace engine::reflect {
class TypeInfo;
}

namespace CorvaneTools::Core::DesignPatterns {

// The packaged-resource name a SingletonDataAsset class is loaded from at start-up, carried
// as a class attribute in the type registry:
//     type.typeAttr(SingletonDataAssetAttribute::kKey,
//                   SingletonDataAssetAttribute("BuildHelpersSetting").toValue());
class SingletonDataAssetAttribute {
public:
    static constexpr const char* kKey = "SingletonDataAssetAttribute";

    explicit SingletonDataAssetAttribute(std::string fileName) : filename(std::move(fileName)) {}

    const std::string& Filename() const { return filename; }

    engine::reflect::Value toValue() const { return engine::reflect::Value(filename); }
    // The attribute of `type` or of its nearest base that has one; none when none has.
    static std::optional<SingletonDataAssetAttribute> of(const engine::reflect::TypeInfo& type);

private:
    std::string filename;
};

} // namespace CorvaneTools::Core::DesignPatterns
