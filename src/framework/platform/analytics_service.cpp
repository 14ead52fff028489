/*
 * Gives two named services that write their events to one shared log file. Each LogEvent call
 * turns its parameters into a JSON object, opens the file for appending and closes it again, so no
 * stream stays open between events. The collecting flag is checked before any other work, so an
 * event logged while it is off is lost and not kept for later.
 */
#include "framework/platform/analytics_service.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "framework/core/log.h"
#include "runtime/core/date_time.h"
#include "runtime/core/paths.h"

namespace Kestu::Sys {

// Starts with collection off, so its events are dropped until SetCollectionEnabled(true); Stats
// collects from the start.
AnalyticsService& AnalyticsService::Primary() {
    static AnalyticsService s("analytics", false);
    return s;
}

AnalyticsService& AnalyticsService::Stats() {
    static AnalyticsService s("stats", true);
    return s;
}

void AnalyticsService::CheckDependencies(const std::function<void(std::string_view)>& onChecked) {
    if (onChecked) onChecked("Available");
}

void AnalyticsService::Build(Settings settings) { m_settings = std::move(settings); }

std::filesystem::path AnalyticsService::LogFile() const { return rt::Paths::PersistentDataFolder() / "analytics.jsonl"; }

void AnalyticsService::LogEvent(std::string_view name, const Params& params) {
    if (!m_collecting) return;
    const rt::DateTime now = rt::Clock::UtcNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", now.Year(), now.Month(), now.Day(),
                  now.Hour(), now.Minute(), now.Second(), now.Millisecond());
    nlohmann::json line = {{"time", stamp}, {"service", m_name}, {"event", std::string(name)}};
    nlohmann::json p = nlohmann::json::object();
    for (const auto& param : params) {
        // A parameter name given twice keeps only its last value, since both write to the same
        // slot.
        nlohmann::json& slot = p[param.first];
        std::visit([&slot](const auto& value) { slot = value; }, param.second);
    }
    line["params"] = std::move(p);
    std::ofstream out(LogFile(), std::ios::app);
    if (!out) {
        Log::Warning("Analytics: cannot write " + LogFile().string());
        return;
    }
    // Texts from the game may hold anything; replace what is not UTF-8 rather than fail.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void AnalyticsService::Reset() {
    // Restores each service's own starting state, so only the one named "analytics" goes back to
    // not collecting.
    m_collecting = m_name != "analytics";
    m_sessionTimeout = 1800;
    m_settings = {};
}

}  // namespace Kestu::Sys
