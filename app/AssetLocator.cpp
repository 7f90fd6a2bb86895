/*
 * Finds the assets folder by trying the given path, then CLIMB_ASSETS, then the executable's
 * ancestors, then the working directory. Only the ancestor search checks that BuildScenes.json
 * exists.
 */
#include "AssetLocator.h"

#include <cstdlib>
#include <system_error>

std::filesystem::path locateAssets(const std::filesystem::path& given, const char* argv0) {
    if (!given.empty()) {
        return given;
    }
    if (const char* env = std::getenv("CLIMB_ASSETS"); env != nullptr && *env != '\0') {
        return env;
    }
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        exe = std::filesystem::absolute(argv0, error);
    }
    for (std::filesystem::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "assets" / "BuildScenes.json")) {
            return dir / "assets";
        }
        // The root's parent is the root itself, so without this stop the climb would not end.
        if (dir == dir.root_path()) {
            break;
        }
    }
    return std::filesystem::current_path(error) / "assets";
}
