/*
 * Maps each platform to a fixed name; with no default label, compilers can warn when an enumerator
 * is left out.
 */
#include "engine/device/Platform.h"

namespace engine::device {

std::string_view platformName(Platform platform) {
    switch (platform) {
    case Platform::Headless:
        return "Headless";
    case Platform::Desktop:
        return "Desktop";
    case Platform::Android:
        return "Android";
    case Platform::IPhone:
        return "IPhone";
    }
    return "Unknown";
}

} // namespace engine::device
