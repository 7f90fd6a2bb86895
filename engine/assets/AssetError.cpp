/*
 * Composes the message while the arguments are still intact: the base class is initialised before
 * the members that move them away.
 */
#include "engine/assets/AssetError.h"

namespace engine::assets {

AssetError::AssetError(std::string file, std::string jsonPath, std::string reason)
    : std::runtime_error(file + ": " + jsonPath + ": " + reason), file_(std::move(file)),
      jsonPath_(std::move(jsonPath)), reason_(std::move(reason)) {}

} // namespace engine::assets
