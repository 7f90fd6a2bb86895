#pragma once

#include "CorvaneTools/core/DesignPatterns/SingletonDataAssetBase.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeBuilder.h"

namespace CorvaneTools::Core::DesignPatterns {

// A data asset loaded once at start-up from the packaged resource named by the class's
// SingletonDataAssetAttribute (SingletonDataAssetBase::loadAll), reached through Instance():
//
//     class BuildSetting : public SingletonDataAsset<BuildSetting> { CLIMB_REFLECTED(...); };
//     CLIMB_REFLECT(BuildSetting) {
//         type.base<SingletonDataAsset<BuildSetting>>().typeAttr(
//             SingletonDataAssetAttribute::kKey,
//             SingletonDataAssetAttribute("BuildHelpersSetting").toValue());
//     }
template <class T>
class SingletonDataAsset : public SingletonDataAssetBase {
public:
    CLIMB_REFLECTED(SingletonDataAsset);

    // Never loads anything: none until the start-up loading (or Initialize()) set it.
    static engine::object::Ref<T> Instance() { return instance; }

    void Initialize() override { instance = static_cast<T*>(this); }

    ~SingletonDataAsset() override {
        // The registration must not outlive its object (ids are reused by the next engine).
        if (!instance.id().isNone() && instance.id() == id()) {
            instance.reset();
        }
    }

protected:
    SingletonDataAsset() = default;

private:
    static inline engine::object::Ref<T> instance;
};

template <class T>
void SingletonDataAsset<T>::reflect(engine::reflect::TypeBuilder<SingletonDataAsset>& type) {
    type.template base<SingletonDataAssetBase>().abstract();
}

} // namespace CorvaneTools::Core::DesignPatterns
