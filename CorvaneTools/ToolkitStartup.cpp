/*
 * Queues two named start-up hooks, one creating the auto-initialized singletons and one loading
 * the singleton data assets. Each hook registers the toolkit's types before its own work, so
 * neither depends on the other having run first.
 */
#include "CorvaneTools/ToolkitStartup.h"

#include "CorvaneTools/ToolkitTypes.h"
#include "CorvaneTools/core/DesignPatterns/SingletonAutoInitializeBase.h"
#include "CorvaneTools/core/DesignPatterns/SingletonDataAssetBase.h"
#include "engine/core/StartupHooks.h"

#include <functional>
#include <string>

namespace CorvaneTools {

namespace {

void addOnce(const std::string& name, std::function<void()> hook) {
    // The name is the key: a hook already present under it stays, and the new one is dropped.
    if (!engine::core::StartupHooks::has(name)) {
        engine::core::StartupHooks::add(name, std::move(hook));
    }
}

} // namespace

void installToolkitStartup() {
    using namespace CorvaneTools::Core::DesignPatterns;
    addOnce("CorvaneTools.SingletonAutoInitialize", [] {
        registerToolkitTypes();
        SingletonAutoInitializeBase::createAll();
    });
    addOnce("CorvaneTools.SingletonDataAsset", [] {
        registerToolkitTypes();
        SingletonDataAssetBase::loadAll();
    });
}

} // namespace CorvaneTools
