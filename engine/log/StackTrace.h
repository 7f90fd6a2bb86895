#pragma once

#include <string>

namespace engine::log {

// Textual backtrace of the calling thread, one frame per line ("#0 ..."), innermost first.
// Function names of the executable itself only appear when it exports its symbols
// (link with -rdynamic); otherwise frames show module and offset, which addr2line resolves.
class StackTrace {
public:
    // skipFrames drops that many innermost frames besides capture() itself.
    static std::string capture(int skipFrames = 0);
};

} // namespace engine::log
