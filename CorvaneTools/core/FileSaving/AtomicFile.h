#pragma once

#include <filesystem>
#include <string_view>

namespace CorvaneTools::Core::FileSaving {

// Whole-file replacement that a crash can't tear: the text goes to "<path>.tmp" in the same
// folder, is flushed to the disk, and then renamed over `path` (then the folder is flushed
// too). Whatever happens, `path` holds either its previous content or the new one, complete.
// A stale temporary left by a crash is overwritten by the next write.
class AtomicFile {
public:
    // Throws std::system_error naming the step and file that failed; the previous file is
    // then untouched and the temporary removed.
    static void write(const std::filesystem::path& path, std::string_view contents);

    static std::filesystem::path temporaryPath(const std::filesystem::path& path);
};

} // namespace CorvaneTools::Core::FileSaving
