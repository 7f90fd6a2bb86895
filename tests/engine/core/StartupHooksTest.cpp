/*
 * Checks that startup hooks run once, in order of adding, even when one throws or adds another.
 */
#include "engine/core/StartupHooks.h"

#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

using engine::core::StartupHooks;

TEST(StartupHooks, RunOnceEachAndAFailingHookDoesNotStopTheOthers) {
    StartupHooks::clear();
    std::vector<std::string> ran;
    StartupHooks::add("a", [&] { ran.push_back("a"); });
    StartupHooks::add("b", [&] {
        ran.push_back("b");
        throw std::runtime_error("broken");
    });
    StartupHooks::add("c", [&] {
        ran.push_back("c");
        StartupHooks::add("late", [&] { ran.push_back("late"); });
    });
    engine::log::ScopedLogCapture capture;
    StartupHooks::runPending();
    // Catches hooks that would run twice.
    StartupHooks::runPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "late"}));
    EXPECT_TRUE(capture.contains(engine::log::Severity::Exception, "broken"));
    EXPECT_TRUE(StartupHooks::has("late"));
    // The hooks capture the local ran by reference, so they must not outlive this test.
    StartupHooks::clear();
}
