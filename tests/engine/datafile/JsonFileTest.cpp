/*
 * Checks which JSON texts the data file reader accepts and how it words its refusals. Depth, size
 * and number range are tried at or beyond their limits, both on text in memory and on a file.
 * Errors must name the source, the JSON path and a readable reason. The last test covers the hints
 * given for misspelt keys.
 */
#include "engine/datafile/JsonFile.h"

#include "engine/datafile/DataFileError.h"
#include "engine/datafile/UnknownKey.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

using engine::datafile::DataFileError;
using engine::datafile::JsonFile;
using engine::datafile::UnknownKey;

namespace {

// The result is a valid document whose depth equals levels; nested(2) is "[[]]".
std::string nested(int levels) {
    return std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']');
}

struct Refused {
    const char* name;
    std::string text;
    const char* reason;
};

TEST(JsonFile, RefusesWhatNoDataFileHoldsAtTheRootWithTheSourceNamed) {
    const Refused cases[] = {
        {"not JSON", "{\"a\": [", "not valid JSON: parse error"},
        {"number beyond a double", R"({"position": [1e999, 0, 0]})",
         "not valid JSON: number overflow parsing '1e999'"},
        {"nested too deep", nested(JsonFile::kMaxDepth + 1), "deeper than 128 levels"},
        {"30,000 nested arrays", nested(30000), "deeper than 128 levels"},
        {"30,000 nested children",
         [] {
             // Each round opens an object and an array, which makes 60,000 levels, and nothing is
             // closed. The expected reason is the depth, so the limit must take effect before the
             // missing brackets are noticed.
             std::string text;
             for (int i = 0; i < 30000; ++i) {
                 text += R"({"children": [)";
             }
             return text;
         }(),
         "deeper than 128 levels"},
        {"too large", std::string(JsonFile::kMaxBytes + 1, ' '), "limited to 16777216 bytes"},
    };
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.name);
        try {
            // The second argument is only the name that errors report; no such file is opened.
            JsonFile::parse(refused.text, "probe.scene.json");
            ADD_FAILURE() << "parsed";
        } catch (const DataFileError& error) {
            EXPECT_EQ(error.file(), "probe.scene.json");
            EXPECT_EQ(error.jsonPath(), "$");
            EXPECT_NE(error.reason().find(refused.reason), std::string::npos) << error.reason();
            // The JSON library's own message prefix must not reach the reader of the error.
            EXPECT_EQ(error.reason().find("[json.exception"), std::string::npos) << error.reason();
        }
    }
}

TEST(JsonFile, ReadsDocumentsUpToTheLimits) {
    // Exactly 128 levels still pass, whereas the test above has 129 refused.
    EXPECT_EQ(JsonFile::parse(nested(JsonFile::kMaxDepth), "deep").dump(),
              nested(JsonFile::kMaxDepth));
    // Brackets inside a string are plain text, and 1e300 is large but still fits a double.
    EXPECT_EQ(JsonFile::parse(R"({"x": 1e300, "s": "[[[[{{{{"})", "s")["x"].get<double>(), 1e300);
}

TEST(JsonFile, RefusesAFileOverTheLimitBeforeReadingIt) {
    const climb::test::TempDir dir("climb-jsonfile");
    const std::filesystem::path file = dir.write("big.json", "{}");
    // Growing the file needs no gigabyte of data to be written. The size is 64 times the limit,
    // and the reason must quote it in bytes.
    std::filesystem::resize_file(file, std::uintmax_t{1} << 30); // 1 GiB, sparse
    try {
        JsonFile::read(file);
        ADD_FAILURE() << "read";
    } catch (const DataFileError& error) {
        EXPECT_EQ(error.file(), file.string());
        EXPECT_NE(error.reason().find("1073741824 bytes"), std::string::npos) << error.reason();
    }
    // A file that is gone is reported with the same exception type.
    std::filesystem::remove(file);
    EXPECT_THROW(JsonFile::read(file), DataFileError);
}

TEST(UnknownKey, OffersTheNearestKnownNames) {
    const std::string_view known[] = {"interval", "intervals", "speed", "enabled", "label"};
    // Dropping the last letter gives "interval" and changing it gives "intervals". Both are one
    // edit away, so both are offered.
    EXPECT_EQ(UnknownKey::reason("Probe field", "intervall", known),
              "unknown Probe field \"intervall\"; did you mean interval or intervals?");
    EXPECT_EQ(UnknownKey::reason("field", "sepeed", known),
              "unknown field \"sepeed\"; did you mean speed?");
    EXPECT_EQ(UnknownKey::reason("field", "Enabled", known),
              "unknown field \"Enabled\"; did you mean enabled?");
    // Nothing is close enough to suggest, so the whole list is printed instead.
    EXPECT_EQ(UnknownKey::reason("field", "colour", known),
              "unknown field \"colour\" (known: interval, intervals, speed, enabled, label)");
    EXPECT_EQ(UnknownKey::reason("field", "x", {}), "unknown field \"x\" (there are none here)");
}

} // namespace
