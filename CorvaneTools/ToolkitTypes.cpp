#include "CorvaneTools/ToolkitTypes.h"

#include "CorvaneTools/pool/Dreskel.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/Element.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/ElementSaveable.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/Store.h"
#include "engine/reflect/Reflect.h"

namespace CorvaneTools {

void registerToolkitTypes() {
    engine::reflect::registerTypes<Dreskel::Dreskel>();
    using namespace Core::DesignPatterns::Datastores;
    engine::reflect::registerTypes<Element, ElementSaveable<>, Store<>>();
}

} // namespace CorvaneTools
