/*
 * Checks the queue of screenshot requests: requestCapture() adds to it, and serveRequests(),
 * standing for the end of a frame, hands the entries to the provider in order. A provider signals
 * failure by returning false or throwing, and either ends up as a device warning, which the
 * fixture collects. Queue and provider are static, so they are reset around every test.
 */
#include "engine/device/ScreenCapture.h"

#include "engine/device/DeviceWarnings.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::device::CaptureRequest;
using engine::device::DeviceWarnings;
using engine::device::ScreenCapture;

namespace fs = std::filesystem;

class ScreenCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenCapture::reset();
        DeviceWarnings::setHandler(
            [this](std::string_view message) { warnings.emplace_back(message); });
    }
    void TearDown() override {
        ScreenCapture::reset();
        DeviceWarnings::setHandler(nullptr);
    }

    std::vector<std::string> warnings;
};

TEST_F(ScreenCaptureTest, RequestsWaitForTheEndOfFrameAndGoToTheProviderInOrder) {
    std::vector<std::string> served;
    // A provider may take just the file path, as here, or the whole CaptureRequest, as in the next
    // test; setProvider accepts both.
    ScreenCapture::setProvider([&served](const fs::path& file) {
        served.push_back(file.string());
        return true;
    });
    ScreenCapture::requestCapture("a.png");
    ScreenCapture::requestCapture("b.png", 2);
    EXPECT_EQ(ScreenCapture::pendingCount(), 2u);
    EXPECT_TRUE(served.empty());

    ScreenCapture::serveRequests();
    EXPECT_EQ(served, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(ScreenCapture::pendingCount(), 0u);
    // A second pass over the emptied queue must not call the provider again.
    ScreenCapture::serveRequests();
    EXPECT_EQ(served.size(), 2u) << "each request is served once";
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ScreenCaptureTest, RequestProviderSeesTheSuperSize) {
    std::vector<int> sizes;
    ScreenCapture::setProvider([&sizes](const CaptureRequest& request) {
        sizes.push_back(request.superSize);
        return true;
    });
    ScreenCapture::requestCapture("a.png");
    ScreenCapture::requestCapture("b.png", 3);
    ScreenCapture::serveRequests();
    // The size is 1 when the caller gives none. A size of 0 is refused at the request itself,
    // before anything is queued.
    EXPECT_EQ(sizes, (std::vector<int>{1, 3}));
    EXPECT_THROW(ScreenCapture::requestCapture("c.png", 0), std::invalid_argument);
}

TEST_F(ScreenCaptureTest, WithoutProviderEachRequestIsDroppedWithOneWarning) {
    ScreenCapture::requestCapture("one.png");
    ScreenCapture::requestCapture("two.png");
    ScreenCapture::serveRequests();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("one.png"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("two.png"), std::string::npos) << warnings[1];
    // Requests that nobody can serve are discarded, not kept for a provider installed later.
    EXPECT_EQ(ScreenCapture::pendingCount(), 0u);
}

TEST_F(ScreenCaptureTest, FailingProvidersAreReportedAndDoNotStopTheRest) {
    int calls = 0;
    ScreenCapture::setProvider([&calls](const fs::path& file) {
        ++calls;
        // One request throws, one returns false and one succeeds. All three reach the provider,
        // and the two failures give one warning each, in request order.
        if (file == "throws.png") {
            throw std::runtime_error("gpu lost");
        }
        return file != "fails.png";
    });
    ScreenCapture::requestCapture("fails.png");
    ScreenCapture::requestCapture("throws.png");
    ScreenCapture::requestCapture("works.png");
    ScreenCapture::serveRequests();
    EXPECT_EQ(calls, 3);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("fails.png"), std::string::npos);
    EXPECT_NE(warnings[1].find("gpu lost"), std::string::npos);
}

TEST_F(ScreenCaptureTest, RequestsMadeWhileServingWaitForTheNextFrame) {
    int calls = 0;
    ScreenCapture::setProvider([&calls](const fs::path&) {
        // Makes a new request from inside the provider, on the first call alone. It must stay
        // pending after this pass; serving it at once would let a provider that always asks again
        // keep the pass running forever.
        if (++calls == 1) {
            ScreenCapture::requestCapture("again.png");
        }
        return true;
    });
    ScreenCapture::requestCapture("first.png");
    ScreenCapture::serveRequests();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ScreenCapture::pendingCount(), 1u);
    ScreenCapture::serveRequests();
    EXPECT_EQ(calls, 2);
}

TEST_F(ScreenCaptureTest, RemovingTheProvider) {
    ScreenCapture::setProvider([](const fs::path&) { return true; });
    EXPECT_TRUE(ScreenCapture::hasProvider());
    // A null provider counts as none, so hasProvider() turns false again.
    ScreenCapture::setProvider(nullptr);
    EXPECT_FALSE(ScreenCapture::hasProvider());
}

} // namespace
