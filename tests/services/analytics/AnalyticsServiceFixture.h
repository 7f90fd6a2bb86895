/*
 * Prepares the analytics service for tests and reads back what it queued. The service is reached
 * through static calls, so its state is shared and a test must not inherit it from the one before.
 * start() configures first and then initialises with the fixed keys, while the export helpers turn
 * the queue into text or event ids that can be compared.
 */
#pragma once

#include "engine/log/LogCapture.h"
#include "services/analytics/AnalyticsService.h"
#include "tests/services/analytics/AnalyticsTestSupport.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace services::analytics::test {

// A stopped service before and after each test, with its queue in a fresh folder.
class AnalyticsServiceFixture : public ::testing::Test {
protected:
    static constexpr const char* kGameKey = "gk-5b1d6e0c9a7f4e21";
    static constexpr const char* kSecretKey = "sk-0f9e8d7c6b5a4938-do-not-leak";

    AnalyticsServiceFixture() { AnalyticsService::shutdown(); }
    // The destructor body runs before dir_ is destroyed, so the service is shut down while its
    // folder object still exists.
    ~AnalyticsServiceFixture() override { AnalyticsService::shutdown(); }

    std::filesystem::path queueFile() const { return dir_.path() / "analytics-queue.sqlite"; }
    std::filesystem::path remoteFile() const { return dir_.path() / "remote.json"; }

    AnalyticsSettings baseSettings() const {
        AnalyticsSettings settings;
        settings.queueFile = queueFile();
        return settings;
    }
    bool start(AnalyticsSettings settings) {
        AnalyticsService::configure(std::move(settings));
        return AnalyticsService::initialize(kGameKey, kSecretKey);
    }
    bool start() { return start(baseSettings()); }

    static std::string exported() {
        std::ostringstream out;
        AnalyticsService::exportQueue(out);
        return out.str();
    }
    // The event_id of every queued event, oldest first.
    static std::vector<std::string> queuedEventIds() {
        std::vector<std::string> ids;
        for (const auto& line : parseLines(exported())) {
            // Ad events carry no event_id and yield an empty string here instead of an exception.
            ids.push_back(line.at("event").value("event_id", std::string()));
        }
        return ids;
    }

    TempDir dir_;
};

} // namespace services::analytics::test
