#pragma once

#include "engine/core/DataAsset.h"

namespace CorvaneTools::Core::DesignPatterns {

// The non-generic base of every SingletonDataAsset<T> (registered under the name
// "CorvaneTools.Core.DesignPatterns.SingletonDataAsset"): the start-up loading finds the
// concrete classes through it.
class SingletonDataAssetBase : public engine::core::DataAsset {
public:
    CLIMB_REFLECTED(SingletonDataAssetBase);

    // Makes this asset its class's instance.
    virtual void Initialize() = 0;

    // For every registered concrete subclass with a SingletonDataAssetAttribute, loads the
    // packaged resource of that name and initializes it when it exists. Runs once at start-up;
    // a missing resource leaves its class's instance none without a report.
    static void loadAll();

protected:
    SingletonDataAssetBase() = default;
};

} // namespace CorvaneTools::Core::DesignPatterns
