/*
 * Joins path and reason into what() before moving both strings into the members.
 */
#include "engine/reflect/SerializationError.h"

namespace engine::reflect {

SerializationError::SerializationError(std::string path, std::string reason)
    : std::runtime_error(path + ": " + reason), path_(std::move(path)), reason_(std::move(reason)) {
}

} // namespace engine::reflect
