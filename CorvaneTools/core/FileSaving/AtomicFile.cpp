/*
 * Replaces a file so that its path holds either the old contents or the complete new ones. The
 * text goes to a temporary file beside the target, is flushed and closed, and is then renamed over
 * the target; the folder is synced last. A failed step up to the rename throws std::system_error
 * and leaves the target as it was, while TemporaryFile removes the temporary during unwinding.
 */
#include "CorvaneTools/core/FileSaving/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace CorvaneTools::Core::FileSaving {

namespace {

// The error is taken by value, so errno is read before building the message can change it.
[[noreturn]] void fail(int error, std::string_view step, const std::filesystem::path& file) {
    throw std::system_error(error, std::generic_category(),
                            std::string(step) + " " + file.string());
}

// Closes the descriptor and removes the temporary unless released.
class TemporaryFile {
public:
    TemporaryFile(std::filesystem::path path, int descriptor)
        : path_(std::move(path)), descriptor_(descriptor) {}
    // A copy would close the descriptor and remove the file a second time.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        if (!released_) {
            ::unlink(path_.c_str());
        }
    }

    int descriptor() const { return descriptor_; }
    // Closes, reporting the error close() may be the first to see (delayed write failures).
    int close() {
        const int result = ::close(descriptor_);
        // Cleared even when close() fails, because Linux frees the number anyway and a second
        // close could hit a file opened since.
        descriptor_ = -1;
        return result;
    }
    // For use once the rename has succeeded and the temporary name is gone.
    void release() { released_ = true; }

private:
    std::filesystem::path path_;
    int descriptor_;
    bool released_ = false;
};

void writeAll(int descriptor, std::string_view contents, const std::filesystem::path& file) {
    while (!contents.empty()) {
        const ssize_t written = ::write(descriptor, contents.data(), contents.size());
        if (written < 0) {
            // Interrupted by a signal before any byte was written, so the same bytes are tried
            // again.
            if (errno == EINTR) {
                continue;
            }
            fail(errno, "write", file);
        }
        // write() may accept fewer bytes than asked; the loop goes on with the rest.
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Makes the rename itself durable. Best effort: the new content is complete either way.
void syncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const int descriptor =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

std::filesystem::path AtomicFile::temporaryPath(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    // Appends to the name rather than adding a path component, so "a.json" gives "a.json.tmp" in
    // the same folder; rename cannot move a file across file systems.
    temporary += ".tmp";
    return temporary;
}

void AtomicFile::write(const std::filesystem::path& path, std::string_view contents) {
    const std::filesystem::path temporaryFile = temporaryPath(path);
    // O_TRUNC empties a temporary left behind by an interrupted run.
    const int descriptor =
        ::open(temporaryFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        fail(errno, "create", temporaryFile);
    }
    TemporaryFile temporary(temporaryFile, descriptor);
    writeAll(descriptor, contents, temporaryFile);
    // Must come before the rename, or a power loss could leave the new name pointing at data that
    // never reached the disk.
    if (::fsync(descriptor) != 0) {
        fail(errno, "flush", temporaryFile);
    }
    if (temporary.close() != 0) {
        fail(errno, "close", temporaryFile);
    }
    if (std::rename(temporaryFile.c_str(), path.c_str()) != 0) {
        fail(errno, "replace", path);
    }
    temporary.release();
    syncFolder(path.parent_path());
}

} // namespace CorvaneTools::Core::FileSaving
