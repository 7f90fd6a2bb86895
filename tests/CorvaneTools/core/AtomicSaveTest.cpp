#include "CorvaneTools/core/DesignPatterns/Datastores/StoreSave.h"
#include "CorvaneTools/core/FileSaving/AtomicFile.h"
#include "engine/log/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace atomic_save_test {

using climb::test::TempDataFolder;
using CorvaneTools::Core::DesignPatterns::Datastores::StoreSave;
using CorvaneTools::Core::FileSaving::AtomicFile;
using engine::log::ScopedLogCapture;
using engine::log::Severity;

// Save data big enough that a write takes a while.
void fill(StoreSave& save, char mark, int records) {
    save.datas.clear();
    for (int i = 0; i < records; ++i) {
        save.SetData("element-" + std::to_string(i), std::string(2000, mark));
    }
}

class AtomicSaveTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder.path() / "crash.save"; }
    TempDataFolder folder;
};

// A child process saves two versions in turn until it is killed at an arbitrary moment; the
// file must then hold one of the two versions, complete.
TEST_F(AtomicSaveTest, AKilledSaveLeavesTheOldOrTheNewFile) {
    StoreSave first("crash");
    StoreSave second("crash");
    fill(first, 'a', 500);
    fill(second, 'b', 500);
    const std::string firstText = first.toJsonText();
    const std::string secondText = second.toJsonText();
    // How long one save takes here, so that the kills spread over whole save cycles.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(first.save());
    }
    const auto cycle = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - start) /
                       5;

    constexpr int kAttempts = 40;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            for (int i = 0;; ++i) {
                (i % 2 == 0 ? second : first).save();
            }
        }
        // From the start of the first save to the end of the third, in even steps.
        ::usleep(static_cast<useconds_t>(cycle.count() * 3 * attempt / kAttempts + 50));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child was meant to die mid-save";

        const std::string text = climb::test::readFile(file());
        ASSERT_TRUE(text == firstText || text == secondText)
            << "attempt " << attempt << ": torn file of " << text.size() << " bytes";
    }

    // Loading after the crashes sees a complete file.
    StoreSave loaded("crash");
    EXPECT_TRUE(loaded.load());
    EXPECT_EQ(loaded.datas.size(), 500u);
}

TEST_F(AtomicSaveTest, AFailedWriteKeepsThePreviousFile) {
    StoreSave save("crash");
    save.SetData("g", "old");
    ASSERT_TRUE(save.save());
    const std::string before = climb::test::readFile(file());

    // Nothing can be created where the temporary goes.
    std::filesystem::create_directory(AtomicFile::temporaryPath(file()));
    save.SetData("g", "new");
    {
        ScopedLogCapture log;
        EXPECT_FALSE(save.save());
        EXPECT_EQ(log.count(Severity::Error), 1u);
        EXPECT_TRUE(log.contains(Severity::Error, "Unable to write save file " + file().string()));
    }
    EXPECT_EQ(climb::test::readFile(file()), before);

    std::filesystem::remove(AtomicFile::temporaryPath(file()));
    EXPECT_TRUE(save.save());
    EXPECT_EQ(climb::test::readFile(file()), R"({"datas":[{"guid":"g","value":"new"}]})");
}

TEST_F(AtomicSaveTest, AFailedReplaceRemovesTheTemporary) {
    // A non-empty folder where the file should be: the final rename fails.
    std::filesystem::create_directories(file() / "occupied");
    StoreSave save("crash");
    save.SetData("g", "value");
    ScopedLogCapture log;
    EXPECT_FALSE(save.save());
    EXPECT_EQ(log.count(Severity::Error), 1u);
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::temporaryPath(file())));
    EXPECT_TRUE(std::filesystem::is_directory(file() / "occupied"));
}

TEST_F(AtomicSaveTest, AStaleTemporaryIsOverwritten) {
    climb::test::writeFile(AtomicFile::temporaryPath(file()), std::string(100000, 'x'));
    StoreSave save("crash");
    save.SetData("g", "value");
    EXPECT_TRUE(save.save());
    EXPECT_EQ(climb::test::readFile(file()), R"({"datas":[{"guid":"g","value":"value"}]})");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::temporaryPath(file())));
}

} // namespace atomic_save_test
