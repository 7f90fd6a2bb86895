/*
 * Checks the process-wide application settings: the device id and its file, the data folder, plain
 * fields and the change notifications. Application is used through static calls, so the fixture
 * resets it around each test and collects device warnings in a vector. Each test works in its own
 * temporary folder. Tests that need a fresh start inside one test call reset() again or fork a
 * child process.
 */
#include "engine/device/Application.h"

#include "engine/device/DeviceWarnings.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using engine::device::Application;
using engine::device::DeviceWarnings;
using engine::device::Platform;

namespace fs = std::filesystem;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // State from an earlier test in this process must go before the first check.
        Application::reset();
        DeviceWarnings::setHandler(
            [this](std::string_view message) { warnings.emplace_back(message); });
    }
    void TearDown() override {
        Application::reset();
        // The handler captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        DeviceWarnings::setHandler(nullptr);
    }

    // Reads up to the first white space, so a newline at the end of the file is not part of the
    // result. A file that cannot be opened gives an empty string.
    static std::string readFile(const fs::path& file) {
        std::ifstream in(file);
        std::string text;
        in >> text;
        return text;
    }

    // Must stay above folder, which is initialised from it; members are constructed in the order
    // of their declaration.
    climb::test::TempDir temp{"application"};
    const fs::path folder = temp.path();
    std::vector<std::string> warnings;
};

TEST_F(ApplicationTest, DeviceIdIsCreatedOnceAndStoredInTheDataFolder) {
    // Neither level exists yet, so storing the id also depends on the folders being created.
    const fs::path data = folder / "nested" / "data";
    Application::setPersistentDataPath(data);
    const std::string id = Application::deviceId();

    EXPECT_EQ(id.size(), 32u);
    // Together with the length check, this pins the format to 32 lowercase hex digits.
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(Application::deviceId(), id);
    EXPECT_EQ(readFile(data / Application::kDeviceIdFile), id);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ApplicationTest, DeviceIdSurvivesARestart) {
    Application::setPersistentDataPath(folder);
    const std::string id = Application::deviceId();

    // A fresh process with the same folder reads the same id.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // The child starts with a copy of this process's memory, so it must forget the id before it
    // can show that the file alone is enough.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Application::reset(); // forget the inherited in-memory copy
        Application::setPersistentDataPath(folder);
        const std::string childId = Application::deviceId();
        const auto written = write(pipeEnds[1], childId.data(), childId.size());
        // Leaves without running exit handlers or flushing the inherited output buffers. Returning
        // would let the copy go on with the fixture's teardown and the remaining tests.
        _exit(written == static_cast<ssize_t>(childId.size()) ? 0 : 1);
    }
    // With its own write end closed, the parent's read() returns 0 if the child ends without
    // writing; otherwise it would wait forever.
    close(pipeEnds[1]);
    char buffer[64] = {};
    const auto got = read(pipeEnds[0], buffer, sizeof buffer);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // A failed read returns -1, which is turned into length 0 so that the comparison fails
    // cleanly.
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), id);
}

TEST_F(ApplicationTest, DeviceIdFollowsTheDataFolder) {
    Application::setPersistentDataPath(folder / "a");
    const std::string first = Application::deviceId();
    Application::setPersistentDataPath(folder / "b");
    const std::string second = Application::deviceId();
    EXPECT_NE(first, second);
    // Going back to the first folder must bring back its stored id, not make a third one.
    Application::setPersistentDataPath(folder / "a");
    EXPECT_EQ(Application::deviceId(), first);
}

TEST_F(ApplicationTest, UnusableIdFileIsReplaced) {
    // Each entry breaks one part of the format: an empty file, 32 characters that are not hex, hex
    // that is too short, and 32 hex digits in upper case.
    const std::string contents[] = {"", "not-hex-at-all-not-hex-at-all-xx", "abc123",
                                    "ABCDEF0123456789ABCDEF0123456789"};
    for (const std::string& content : contents) {
        SCOPED_TRACE("file held '" + content + "'");
        // The temporary stream closes at the end of this statement, so the content is in the file
        // before the id is read.
        std::ofstream(folder / Application::kDeviceIdFile) << content;
        // The folder is the same in each round, yet setting it must cause the file to be read
        // again. An id remembered from the round before would not match the file just overwritten.
        Application::setPersistentDataPath(folder);
        const std::string id = Application::deviceId();
        EXPECT_NE(id, content);
        EXPECT_EQ(id.size(), 32u);
        EXPECT_EQ(readFile(folder / Application::kDeviceIdFile), id);
    }
}

TEST_F(ApplicationTest, ExistingIdFileIsUsed) {
    const std::string stored = "0123456789abcdef0123456789abcdef";
    // The newline must be tolerated and left out of the returned id.
    std::ofstream(folder / Application::kDeviceIdFile) << stored << '\n';
    Application::setPersistentDataPath(folder);
    EXPECT_EQ(Application::deviceId(), stored);
}

TEST_F(ApplicationTest, DefaultDataPathFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied at once because setenv() may invalidate what getenv() returned.
    // Afterwards the old pointers serve only to tell whether the variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";

    const std::string xdg = (folder / "xdg").string();
    struct Case {
        const char* xdg; // nullptr: unset
        fs::path expected;
    };
    // An absolute XDG_DATA_HOME wins. If it is unset or relative, the path is built from HOME.
    const Case cases[] = {
        {xdg.c_str(), folder / "xdg" / "climb"},
        {nullptr, folder / "home" / ".local" / "share" / "climb"},
        {"relative/ignored", folder / "home" / ".local" / "share" / "climb"},
    };
    // Points into the temporary folder, so the fallback cases create nothing in the real home
    // directory.
    setenv("HOME", (folder / "home").c_str(), 1);
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.xdg ? tc.xdg : "unset");
        if (tc.xdg) {
            setenv("XDG_DATA_HOME", tc.xdg, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        // Drops the path worked out in the previous round, so the default is derived again from
        // the changed environment.
        Application::reset();
        EXPECT_EQ(Application::persistentDataPath(), tc.expected);
        EXPECT_TRUE(fs::is_directory(tc.expected));
    }

    // A variable that was unset before is unset again rather than left as an empty string.
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

TEST_F(ApplicationTest, UncreatableDataFolderIsReported) {
    // A regular file stands where a parent folder is needed, so the data folder cannot be created.
    // The path is still reported as it was set.
    std::ofstream(folder / "file") << "x";
    Application::setPersistentDataPath(folder / "file" / "data");
    EXPECT_EQ(Application::persistentDataPath(), folder / "file" / "data");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("persistent data folder"), std::string::npos) << warnings[0];

    const std::string id = Application::deviceId(); // still usable for this run
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(Application::deviceId(), id);
    // One warning came from the folder and one from the id that could not be stored. The second
    // deviceId() call uses the id in memory and adds none.
    EXPECT_EQ(warnings.size(), 2u) << "one warning about the id, once";
}

TEST_F(ApplicationTest, SettableFieldsAndDefaults) {
    EXPECT_TRUE(Application::isHeadless());
    EXPECT_EQ(Application::platform(), Platform::Headless);
    EXPECT_EQ(Application::targetFrameRate(), Application::kPlatformDefaultFrameRate);
    EXPECT_FALSE(Application::engineVersion().empty());

    Application::setProductName("Ladder");
    Application::setVersion("2.3.4");
    Application::setIdentifier("com.example.ladder");
    Application::setPlatform(Platform::Android);
    Application::setHeadless(false);
    Application::setTargetFrameRate(60);
    EXPECT_EQ(Application::productName(), "Ladder");
    EXPECT_EQ(Application::version(), "2.3.4");
    EXPECT_EQ(Application::identifier(), "com.example.ladder");
    EXPECT_EQ(Application::platformName(), "Android");
    EXPECT_FALSE(Application::isHeadless());
    EXPECT_EQ(Application::targetFrameRate(), 60);

    EXPECT_FALSE(Application::quitRequested());
    // Only records the request; the process carries on and the flag can be read.
    Application::quit();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(ApplicationTest, NotificationsReachSubscribersOnChange) {
    std::vector<std::string> log;
    const auto focus = Application::onFocusChanged(
        [&log](bool focused) { log.push_back(focused ? "focus" : "blur"); });
    Application::onPause([&log](bool paused) { log.push_back(paused ? "pause" : "resume"); });
    Application::onQuitting([&log] { log.push_back("quitting"); });

    Application::notifyFocus(true); // already focused: no change
    Application::notifyFocus(false);
    Application::notifyPause(true);
    Application::notifyPause(true);
    Application::notifyPause(false);
    EXPECT_TRUE(Application::unsubscribe(focus));
    EXPECT_FALSE(Application::unsubscribe(focus));
    // This is a real change, but the focus handler is gone, so the log has no "focus" entry
    // although isFocused() ends up true.
    Application::notifyFocus(true);
    Application::notifyQuitting();
    // Quitting is announced once; the repeat must not add a second entry.
    Application::notifyQuitting();

    EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause", "resume", "quitting"}));
    EXPECT_TRUE(Application::isFocused());
}

TEST_F(ApplicationTest, HandlersMayUnsubscribeDuringANotification) {
    std::vector<int> calls;
    // Captured by reference, since the first handler is created before the second one has its id.
    engine::device::SubscriptionId second = 0;
    Application::onFocusChanged([&](bool) {
        calls.push_back(1);
        Application::unsubscribe(second); // a later handler: skipped from now on
        Application::onFocusChanged([&](bool) { calls.push_back(3); }); // runs next time
    });
    second = Application::onFocusChanged([&](bool) { calls.push_back(2); });

    Application::notifyFocus(false);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    // The first handler runs again, then the one it added last time. It also adds another during
    // this round, which must wait, so there is only one 3.
    Application::notifyFocus(true);
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

} // namespace
