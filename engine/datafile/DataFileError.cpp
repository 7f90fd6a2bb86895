/*
 * Joins the three parts into the base's message before moving them, since bases are initialised
 * before members.
 */
#include "engine/datafile/DataFileError.h"

#include <utility>

namespace engine::datafile {

DataFileError::DataFileError(std::string file, std::string jsonPath, std::string reason)
    : std::runtime_error(file + ": " + jsonPath + ": " + reason), file_(std::move(file)),
      jsonPath_(std::move(jsonPath)), reason_(std::move(reason)) {}

} // namespace engine::datafile
