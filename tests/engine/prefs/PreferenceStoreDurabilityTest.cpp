#include "engine/log/LogCapture.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SqliteDatabase.h"
#include "tests/support/ReportPipe.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace engine::prefs {
namespace {

namespace fs = std::filesystem;
using climb::test::TempDir;
using engine::log::ScopedLogCapture;

constexpr std::uint32_t kMaxWrites = 1'000'000; // far more than a round ever gets through
constexpr std::uint32_t kSaveEvery = 97;        // so some kills land inside a checkpoint

std::string keyFor(std::uint32_t i) {
    return fmt::format("k{}", i);
}
int intFor(std::uint32_t i) {
    return static_cast<int>(i * 7 + 3);
}
std::string textFor(std::uint32_t i) {
    return fmt::format("value {}{:~<{}}", i, "", i % 61);
}

using climb::test::readIndex;
using climb::test::writeAll;

// Child process body: writes k0, k1, ... (ints and strings alternating) and the running
// counter "last", and reports each index once its setters have returned. Never returns.
[[noreturn]] void runWriter(const fs::path& file, int reportFd) {
    PreferenceStore store(file);
    for (std::uint32_t i = 0; i < kMaxWrites; ++i) {
        if (i % 2 == 0) {
            store.setInt(keyFor(i), intFor(i));
        } else {
            store.setString(keyFor(i), textFor(i));
        }
        store.setInt("last", static_cast<int>(i));
        if (i % kSaveEvery == kSaveEvery - 1) {
            store.save();
        }
        if (!writeAll(reportFd, &i, sizeof i)) {
            ::_exit(3);
        }
    }
    ::_exit(0);
}

struct Round {
    std::vector<std::uint32_t> reported; // every index the child reported before dying
    bool killedBySignal = false;
};

// Forks a writer, waits for killAfter reports, SIGKILLs it and collects what it had reported.
Round runAndKill(const fs::path& file, std::size_t killAfter) {
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        runWriter(file, fds[1]);
    }
    ::close(fds[1]);
    Round round;
    std::uint32_t index = 0;
    while (round.reported.size() < killAfter && readIndex(fds[0], index)) {
        round.reported.push_back(index);
    }
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        while (readIndex(fds[0], index)) { // reports already in the pipe count too
            round.reported.push_back(index);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        round.killedBySignal = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    } else {
        ADD_FAILURE() << "fork failed";
    }
    ::close(fds[0]);
    return round;
}

TEST(PreferenceStoreDurability, KilledWriterLosesNoReportedValue) {
    for (const std::size_t killAfter : {0u, 1u, 30u, 450u, 2500u}) {
        SCOPED_TRACE(fmt::format("killed after {} reports", killAfter));
        TempDir dir;
        const fs::path file = dir.path() / "prefs.db";
        const Round round = runAndKill(file, killAfter);
        ASSERT_TRUE(round.killedBySignal) << "writer finished or failed instead of being killed";
        ASSERT_GE(round.reported.size(), killAfter);

        if (!fs::exists(file)) {
            EXPECT_TRUE(round.reported.empty());
            continue;
        }
        {
            SqliteDatabase raw(file);
            EXPECT_EQ(raw.quickCheck(), "ok");
        }
        ScopedLogCapture log;
        const PreferenceStore store(file);
        EXPECT_TRUE(log.entries().empty()) << log.entries()[0].message;

        std::uint32_t highest = 0;
        for (const std::uint32_t i : round.reported) {
            highest = std::max(highest, i);
            ASSERT_TRUE(store.hasKey(keyFor(i))) << keyFor(i);
            if (i % 2 == 0) {
                ASSERT_EQ(store.getInt(keyFor(i), -1), intFor(i)) << keyFor(i);
            } else {
                ASSERT_EQ(store.getString(keyFor(i)), textFor(i)) << keyFor(i);
            }
        }
        if (!round.reported.empty()) {
            EXPECT_GE(store.getInt("last", -1), static_cast<int>(highest));
        }
        // Writes that finished after the last report may be there too, but never half-done.
        for (std::uint32_t i = highest + 1; store.hasKey(keyFor(i)); ++i) {
            if (i % 2 == 0) {
                EXPECT_EQ(store.getInt(keyFor(i), -1), intFor(i)) << keyFor(i);
            } else {
                EXPECT_EQ(store.getString(keyFor(i)), textFor(i)) << keyFor(i);
            }
        }
    }
}

} // namespace
} // namespace engine::prefs
