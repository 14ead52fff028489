#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Kestu::Sys {

// An analytics service. On the desktop both services the game starts are this stand-in: events go
// as JSON lines, one per event, to "analytics.jsonl" in the persistent-data folder, each line
// naming its service, so a designer can follow a session with any JSON tool.
class AnalyticsService {
public:
    // A parameter is a whole number or a text, written to the line as a JSON number or string.
    using Value = std::variant<int64_t, std::string>;
    using Params = std::vector<std::pair<std::string, Value>>;

    // The first service (events, remote configuration) and the second one (statistics, crashes).
    static AnalyticsService& Primary();
    static AnalyticsService& Stats();

    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // Answers the dependency status, "Available" when the service can run.
    void CheckDependencies(const std::function<void(std::string_view status)>& onChecked);
    void SetCollectionEnabled(bool enabled) { m_collecting = enabled; }
    bool CollectionEnabled() const { return m_collecting; }
    void SetSessionTimeoutSeconds(int seconds) { m_sessionTimeout = seconds; }
    int SessionTimeoutSeconds() const { return m_sessionTimeout; }

    // The second service is built with these before it records anything.
    struct Settings {
        std::string key;
        bool crashReporting = true;
        bool logging = true;
        int logLevel = 4;  // 2 verbose, 4 information
        std::string versionName;
    };
    void Build(Settings settings);
    const Settings& GetSettings() const { return m_settings; }

    // Appends one event line; nothing while collection is off.
    void LogEvent(std::string_view name, const Params& params = {});
    std::filesystem::path LogFile() const;

    // Back to a fresh, collecting service (tests).
    void Reset();

private:
    explicit AnalyticsService(std::string name, bool collecting) : m_name(std::move(name)), m_collecting(collecting) {}

    std::string m_name;
    bool m_collecting;
    int m_sessionTimeout = 1800;
    Settings m_settings;
};

}  // namespace Kestu::Sys
