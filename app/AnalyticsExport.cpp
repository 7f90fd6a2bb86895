/*
 * Copies the stored analytics queue into a file without starting the service, and turns the
 * outcome into an exit code. The data folder is redirected first because the queue is looked up
 * inside it.
 */
#include "AnalyticsExport.h"

#include "engine/device/Application.h"
#include "engine/log/Log.h"
#include "services/analytics/AnalyticsService.h"

#include <fmt/core.h>
#include <fstream>

int exportAnalyticsQueue(const std::filesystem::path& dataDir, const std::filesystem::path& file) {
    using services::analytics::AnalyticsService;
    if (!dataDir.empty()) {
        engine::device::Application::setPersistentDataPath(dataDir);
    }
    // Not initialised: the service reads the queue file of the data folder.
    AnalyticsService::configure({});
    // An existing file is emptied here, even when the queue turns out to hold no events.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        engine::log::Log::error("analytics export: {} cannot be written", file.string());
        return 1;
    }
    const std::size_t count = AnalyticsService::exportQueue(out);
    // Flushing brings out late write errors, such as a full disk, before success is reported.
    out.flush();
    if (!out) {
        engine::log::Log::error("analytics export: {} cannot be written", file.string());
        return 1;
    }
    fmt::print(
        "exported {} analytics events from {} to {}\n", count,
        (engine::device::Application::persistentDataPath() / AnalyticsService::kQueueFileName)
            .string(),
        file.string());
    return 0;
}
