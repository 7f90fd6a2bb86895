/*
 * Lets a test read back what reaches stderr by swapping descriptor 2 for a temporary file and
 * restoring a saved duplicate on destruction.
 */
#pragma once

#include <cstdio>
#include <string>
#include <unistd.h>

namespace engine::log::test {

// Redirects file descriptor 2 into a temporary file while alive; text() returns what was written.
class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile()), saved_(::dup(STDERR_FILENO)) {
        // Text buffered earlier must go to the old stderr before the swap.
        std::fflush(stderr);
        ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture() {
        restore();
        std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string text() {
        std::fflush(stderr);
        std::string out;
        std::rewind(file_);
        char chunk[4096];
        std::size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, file_)) > 0) {
            out.append(chunk, n);
        }
        // Descriptor 2 shares this file's offset, so return to the end: later writes then append,
        // and another text() call returns everything so far.
        std::fseek(file_, 0, SEEK_END);
        return out;
    }

private:
    void restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }

    std::FILE* file_;
    int saved_;
};

} // namespace engine::log::test
