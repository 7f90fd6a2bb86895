/*
 * Supplies the engine's version as a fixed string literal.
 */
#include "engine/core/EngineInfo.h"

namespace engine::core {

std::string_view EngineInfo::version() {
    return "0.1.0";
}

} // namespace engine::core
