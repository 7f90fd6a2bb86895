#include "QueueExport.h"

#include "engine/device/Application.h"
#include "engine/log/Log.h"
#include "services/analytics/AnalyticsService.h"
#include "services/attribution/AttributionService.h"

#include <fmt/core.h>
#include <fstream>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

// Neither service is initialised here: each reads the queue file of the data folder.
int exportQueue(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                std::string_view what, std::string_view queueFileName,
                const std::function<std::optional<std::size_t>(std::ostream&)>& write) {
    using engine::log::Log;
    if (!dataDir.empty()) {
        engine::device::Application::setPersistentDataPath(dataDir);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::error("{} export: {} cannot be written", what, file.string());
        return 1;
    }
    const std::optional<std::size_t> count = write(out);
    if (!count) {
        // The service has logged why; an empty file would pass for an empty queue.
        out.close();
        std::error_code ec;
        std::filesystem::remove(file, ec);
        return 1;
    }
    out.flush();
    if (!out) {
        Log::error("{} export: {} cannot be written", what, file.string());
        return 1;
    }
    fmt::print("exported {} {} events from {} to {}\n", *count, what,
               (engine::device::Application::persistentDataPath() / queueFileName).string(),
               file.string());
    return 0;
}

} // namespace

int exportAnalyticsQueue(const std::filesystem::path& dataDir, const std::filesystem::path& file) {
    using services::analytics::AnalyticsService;
    return exportQueue(dataDir, file, "analytics", AnalyticsService::kQueueFileName,
                       [](std::ostream& out) {
                           // Called inside the callback, and so after the helper has set the data
                           // folder.
                           AnalyticsService::configure({});
                           return AnalyticsService::exportQueue(out);
                       });
}

int exportAttributionQueue(const std::filesystem::path& dataDir,
                           const std::filesystem::path& file) {
    using services::attribution::AttributionService;
    return exportQueue(dataDir, file, "attribution", AttributionService::kQueueFileName,
                       [](std::ostream& out) {
                           AttributionService::configure({});
                           return AttributionService::exportQueue(out);
                       });
}
