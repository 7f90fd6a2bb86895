#include "engine/device/EngineInfo.h"

namespace engine::device {

std::string_view EngineInfo::version() {
    return "0.1.0";
}

} // namespace engine::device
