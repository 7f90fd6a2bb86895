#pragma once

#include <string>

namespace engine::log {

// Backtrace of the calling thread as raw addresses, one frame per line, innermost first:
//   #0 /path/to/module+0x1a2b3
// then one line per module the frames touch, with the GNU build id of that module's file:
//   module /path/to/module build-id 0123abcd...
// Offsets are relative to the module's load address, so they stay valid for the same file at
// any address. The shipped binary has no symbols: scripts/symbolize-trace.sh resolves a trace
// with addr2line against the unstripped build, checking the build ids match.
class StackTrace {
public:
    // skipFrames drops that many innermost frames besides capture() itself.
    static std::string capture(int skipFrames = 0);
};

} // namespace engine::log
