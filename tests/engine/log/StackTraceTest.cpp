/*
 * Captures traces beneath two known nested functions and checks both the raw text and what the
 * symbolizer script makes of it. markerTrace calls through callerOfMarkerFrame and
 * capturedInsideMarkerFrame to a TraceSource, which captures directly or takes the trace from a
 * logged error. The fixture's symbolize writes the trace to a temporary file and feeds it to the
 * script through a shell. Two tests edit the raw text first, changing the module path or the build
 * id.
 */
#include "engine/log/StackTrace.h"

#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "support/TempDir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace engine::log::trace_test {

using TraceSource = std::string (*)();

// Kept out of the unnamed namespace below: the tests look for exact names such as
// engine::log::trace_test::capturedTrace, and an unnamed namespace would add a part to them.
std::string capturedTrace() {
    return StackTrace::capture();
}

// The trace an error's log entry carries, as a subscriber receives it.
std::string loggedTrace() {
    ScopedLogCapture capture;
    Log::error("traced");
    return capture.entries().at(0).stackTrace;
}

// Distinctive names the symbolized trace must show; kept out of line so each is a frame.
__attribute__((noinline)) void capturedInsideMarkerFrame(std::string& trace, TraceSource source) {
    trace = source();
    asm volatile("" ::: "memory"); // no tail call: this frame stays on the stack
}

__attribute__((noinline)) void callerOfMarkerFrame(std::string& trace, TraceSource source) {
    capturedInsideMarkerFrame(trace, source);
    asm volatile("" ::: "memory");
}

std::string markerTrace(TraceSource source = capturedTrace) {
    std::string trace;
    callerOfMarkerFrame(trace, source);
    return trace;
}

namespace {

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    char buffer[512];
    // A line of more than 511 characters arrives in pieces, which the appending joins again.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    ::pclose(pipe);
    return out;
}

class StackTraceTest : public ::testing::Test {
protected:
    // The trace resolved by the repository's symbolizer, as a developer would do it offline.
    std::string symbolize(const std::string& trace, const std::string& options = "") {
        const auto file = dir_.path() / "trace.txt";
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before the shell opens it.
        std::ofstream(file) << trace << '\n';
        // Error output is merged in, so the script's messages can be searched and shown like the
        // frames.
        return run("bash " + std::string(CLIMB_SOURCE_DIR) + "/scripts/symbolize-trace.sh " +
                   options + " < " + file.string() + " 2>&1");
    }

    climb::test::TempDir dir_{"climb-trace"};
};

TEST_F(StackTraceTest, FramesAreModuleOffsetsWithTheModulesBuildId) {
    const std::string trace = markerTrace();
    // rfind with position 0 matches only at the very start, so the first frame must name its
    // module by an absolute path.
    ASSERT_EQ(trace.rfind("#0 /", 0), 0u) << trace;
    EXPECT_NE(trace.find("+0x"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\nmodule /"), std::string::npos) << trace;
    EXPECT_NE(trace.find(" build-id "), std::string::npos) << trace;
    EXPECT_EQ(trace.find("build-id none"), std::string::npos) << trace;
}

TEST_F(StackTraceTest, CapturedTraceStartsAtTheCaller) {
    const std::string resolved = symbolize(markerTrace());
    EXPECT_EQ(resolved.rfind("#0 engine::log::trace_test::capturedTrace", 0), 0u) << resolved;
}

TEST_F(StackTraceTest, TraceResolvesToTheCallingFunctionsInOrder) {
    for (TraceSource source : {capturedTrace, loggedTrace}) {
        SCOPED_TRACE(source == loggedTrace ? "logged error" : "captured");
        const std::string resolved = symbolize(markerTrace(source));
        const auto inner = resolved.find(" engine::log::trace_test::capturedInsideMarkerFrame(");
        const auto outer = resolved.find(" engine::log::trace_test::callerOfMarkerFrame(");
        EXPECT_NE(inner, std::string::npos) << resolved;
        EXPECT_NE(outer, std::string::npos) << resolved;
        EXPECT_LT(inner, outer) << resolved;
    }
}

// A trace from the shipped (stripped) copy elsewhere resolves against the unstripped build.
TEST_F(StackTraceTest, ShippedPathResolvesAgainstTheBuildFolder) {
    std::string trace = markerTrace();
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe");
    const std::string shipped = "/opt/shipped/" + binary.filename().string();
    // The search resumes behind the inserted path, so text just written is not matched again.
    for (auto at = trace.find(binary.string()); at != std::string::npos;
         at = trace.find(binary.string(), at + shipped.size())) {
        trace.replace(at, binary.string().size(), shipped);
    }
    const std::string resolved = symbolize(trace, "--build " + binary.parent_path().string());
    EXPECT_NE(resolved.find(" engine::log::trace_test::callerOfMarkerFrame("), std::string::npos)
        << resolved;
}

TEST_F(StackTraceTest, ModuleOfAnotherBuildIsRefused) {
    std::string trace = markerTrace();
    const auto id = trace.find(" build-id ");
    ASSERT_NE(id, std::string::npos);
    // The marker " build-id " is 10 characters long, so id + 10 is where the id itself begins;
    // eight characters replace eight, leaving the rest of the trace in place.
    trace.replace(id + 10, 8, "00000000");
    const std::string resolved = symbolize(trace);
    EXPECT_NE(resolved.find("the trace wants 00000000"), std::string::npos) << resolved;
    EXPECT_EQ(resolved.find("callerOfMarkerFrame"), std::string::npos) << resolved;
}

} // namespace
} // namespace engine::log::trace_test
