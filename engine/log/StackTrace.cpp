/*
 * Collects return addresses with backtrace, turns them into text with backtrace_symbols and
 * demangles the C++ names where possible. A frame that can't be parsed or demangled is kept as it
 * was.
 */
#include "engine/log/StackTrace.h"

#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>
#include <string_view>

namespace engine::log {

namespace {

// Deeper stacks are cut off at the outermost end.
constexpr int kMaxFrames = 64;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// glibc prints "module(mangled+0x1f) [0xaddr]"; swap the mangled name for its readable form.
void appendFrame(std::string& out, std::string_view frame) {
    const auto open = frame.find('(');
    // Searching from the parenthesis skips plus signs in the module path, as in "libstdc++.so.6(".
    // A plus directly after it means the frame has no symbol name.
    const auto plus = frame.find('+', open == std::string_view::npos ? 0 : open);
    if (open == std::string_view::npos || plus == std::string_view::npos || plus == open + 1) {
        out += frame;
        return;
    }
    // __cxa_demangle needs a NUL-terminated string, hence the copy. For example,
    // "app(_Z3foov+0x1f)" becomes "app(foo()+0x1f)".
    const std::string mangled(frame.substr(open + 1, plus - open - 1));
    int status = 0;
    std::unique_ptr<char, FreeDeleter> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status));
    if (status != 0 || !demangled) {
        out += frame;
        return;
    }
    out += frame.substr(0, open + 1);
    out += demangled.get();
    out += frame.substr(plus);
}

} // namespace

__attribute__((noinline)) std::string StackTrace::capture(int skipFrames) {
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    // Must stay out of line for this to hold. With 10 frames and skipFrames 1, first is 2 and the
    // remaining 8 are numbered #0 to #7.
    const int first = 1 + (skipFrames > 0 ? skipFrames : 0); // frame 0 is this function
    if (count <= first) {
        return {};
    }
    // The pointer array and its strings are one malloc block, so a single free releases
    // everything.
    std::unique_ptr<char*, FreeDeleter> symbols(::backtrace_symbols(frames + first, count - first));
    if (!symbols) {
        return {};
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(count - first) * 96);
    for (int i = 0; i < count - first; ++i) {
        if (i > 0) {
            out += '\n';
        }
        out += '#';
        out += std::to_string(i);
        out += ' ';
        appendFrame(out, symbols.get()[i]);
    }
    return out;
}

} // namespace engine::log
