/*
 * Routes each warning to one shared handler, or to std::cerr while none is set. An empty
 * std::function tests false, which is how nullptr restores the default.
 */
#include "engine/device/DeviceWarnings.h"

#include <iostream>
#include <utility>

namespace engine::device {

namespace {

DeviceWarnings::Handler& handler() {
    static DeviceWarnings::Handler instance;
    return instance;
}

} // namespace

void DeviceWarnings::setHandler(Handler newHandler) {
    handler() = std::move(newHandler);
}

void DeviceWarnings::warn(std::string_view message) {
    if (handler()) {
        handler()(message);
    } else {
        std::cerr << "warning: " << message << '\n';
    }
}

} // namespace engine::device
