#include "CorvaneTools/ToolkitTypes.h"

#include "CorvaneTools/pool/Dreskel.h"
#include "engine/reflect/Reflect.h"

namespace CorvaneTools {

void registerToolkitTypes() {
    engine::reflect::registerTypes<Dreskel::Dreskel>();
}

} // namespace CorvaneTools
