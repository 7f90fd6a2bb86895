#include "services/analytics/RemoteConfigFile.h"

#include "engine/datafile/JsonFile.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace services::analytics {
namespace {

TEST(RemoteConfigFile, ReadsValuesAndTheAbAssignment) {
    std::string problem;
    const auto file = RemoteConfigFile::parse(
        R"({"configs": {"Mode": "B", "Lives": 3, "Speed": 1.5, "Hard": true, "Empty": ""},
            "abTest": {"id": "fall_mode", "variant": "v2"}, "comment": "ignored"})",
        problem);
    ASSERT_TRUE(file) << problem;
    // Only the entries of "configs" count; "abTest" and the unknown "comment" add nothing.
    EXPECT_EQ(file->size(), 5u);
    const struct {
        const char* key;
        const char* value;
    } expected[] = {
        {"Mode", "B"}, {"Lives", "3"}, {"Speed", "1.5"}, {"Hard", "true"}, {"Empty", ""}};
    // Scalars come back as text whatever their JSON type, so the number 1.5 is found as "1.5".
    // "Empty" must yield a pointer to an empty string, since a null pointer means that the key is
    // absent.
    for (const auto& e : expected) {
        const std::string* value = file->find(e.key);
        ASSERT_NE(value, nullptr) << e.key;
        EXPECT_EQ(*value, e.value) << e.key;
    }
    EXPECT_EQ(file->find("Missing"), nullptr);
    EXPECT_EQ(file->abTestingId(), "fall_mode");
    EXPECT_EQ(file->abTestingVariantId(), "v2");
}

TEST(RemoteConfigFile, OptionalMembers) {
    std::string problem;
    const auto empty = RemoteConfigFile::parse("{}", problem);
    ASSERT_TRUE(empty) << problem;
    EXPECT_EQ(empty->size(), 0u);
    EXPECT_EQ(empty->abTestingId(), "");

    // An id without a variant is accepted, and the variant reads as empty.
    const auto idOnly = RemoteConfigFile::parse(R"({"abTest": {"id": "x"}})", problem);
    ASSERT_TRUE(idOnly) << problem;
    EXPECT_EQ(idOnly->abTestingId(), "x");
    EXPECT_EQ(idOnly->abTestingVariantId(), "");
}

TEST(RemoteConfigFile, MalformedFilesAreRefusedWithAReason) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"", "not valid JSON"},
        {R"({"configs": {"Mode": "B")", "not valid JSON"},
        {R"(["Mode", "B"])", "the top level is not an object"},
        {R"({"configs": ["Mode"]})", "\"configs\" is not an object"},
        {R"({"configs": {"Mode": null}})",
         "the value of \"Mode\" is not a text, number or boolean"},
        {R"({"configs": {"Mode": {"v": 1}}})",
         "the value of \"Mode\" is not a text, number or boolean"},
        {R"({"abTest": "B"})", "\"abTest\" is not an object"},
        {R"({"abTest": {"id": 7}})", "\"abTest.id\" is not a text"},
        {R"({"abTest": {"variant": false}})", "\"abTest.variant\" is not a text"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a reason left by the previous one cannot satisfy the comparison.
        std::string problem;
        EXPECT_FALSE(RemoteConfigFile::parse(c.text, problem)) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
}

TEST(RemoteConfigFile, MissingFile) {
    std::string problem;
    EXPECT_FALSE(RemoteConfigFile::load("/nonexistent/remote.json", problem));
    EXPECT_EQ(problem, "file not found");
}

TEST(RemoteConfigFile, RefusesAFileLargerThanAnyDataFileUnread) {
    const climb::test::TempDir folder;
    const std::filesystem::path file = folder.path() / "remote.json";
    std::ofstream(file) << "{}";
    // Sparse: the size is there without the bytes.
    std::filesystem::resize_file(file, engine::datafile::JsonFile::kMaxBytes + 1);
    std::string problem;
    EXPECT_FALSE(RemoteConfigFile::load(file, problem));
    EXPECT_EQ(problem, "file too large");
}

} // namespace
} // namespace services::analytics
