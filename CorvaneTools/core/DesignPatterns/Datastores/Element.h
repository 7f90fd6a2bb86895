#pragma once

#include "CorvaneTools/core/MulticastDelegate.h"
#include "engine/core/DataAsset.h"
#include "engine/reflect/Reflected.h"

#include <string>

namespace CorvaneTools::Core::DesignPatterns::Datastores {

// One entry of a store: a data asset with a stable identifier and a name. Its store
// initialises it; code that needs it initialised waits through AfterInitialization.
class Element : public engine::core::DataAsset {
public:
    CLIMB_REFLECTED(Element);

    // A new element gets a fresh random identifier; an element loaded from its asset file
    // keeps the one stored there.
    Element();

    const std::string& Guid() const { return guid; }
    const std::string& Name() const { return _name; }

    // Runs the callback now when the element is initialised, else queues it for
    // initialisation.
    void AfterInitialization(Delegate<> callback);
    // Marks the element initialised and runs the queued callbacks once, in order.
    virtual void Initialize();

    bool initialized = false;
    MulticastDelegate<> OnInitialize;

private:
    std::string guid;
    std::string _name = "Unnamed";
};

} // namespace CorvaneTools::Core::DesignPatterns::Datastores
