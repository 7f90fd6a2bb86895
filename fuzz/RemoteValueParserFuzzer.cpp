// Remote value texts come from the network: every reader must refuse garbage without failing,
// and the readers must agree where their formats overlap.
#include "CorvaneTools/remote-config/RemoteValueParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using CorvaneTools::EasyRemoteConfigs::RemoteValueParser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto asBool = RemoteValueParser::parseBool(text);
    const auto asInt = RemoteValueParser::parseInt(text);
    const auto asFloat = RemoteValueParser::parseFloat(text);

    // "True" / "False" are no numbers.
    if (asBool && (asInt || asFloat)) {
        std::abort();
    }
    // Every integer text is a float text of the same value (rounded to the nearest float).
    if (asInt && (!asFloat || *asFloat != static_cast<float>(*asInt))) {
        std::abort();
    }
    return 0;
}
