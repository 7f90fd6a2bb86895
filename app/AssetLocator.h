#pragma once

#include <filesystem>

// Finds the game's asset folder: the one given, else $CLIMB_ASSETS, else the first "assets"
// folder holding a BuildScenes.json next to the executable or above it, else ./assets.
std::filesystem::path locateAssets(const std::filesystem::path& given, const char* argv0);
