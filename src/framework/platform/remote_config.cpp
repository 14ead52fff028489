/*
 * Keeps three sets of texts behind one mutex: defaults, active values and the last timed fetch.
 * The timed Fetch fills lastFetched and marks it pending, and Activate then copies it over the
 * active values. The plain Fetch goes straight from the file to the active values and leaves
 * lastFetched alone. GetString looks in the active values first, then in the defaults.
 */
#include "framework/platform/remote_config.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>

#include "framework/core/log.h"
#include "runtime/core/date_time.h"
#include "runtime/core/paths.h"
#include "runtime/core/resources.h"
#include "runtime/serial/json_parse.h"

namespace Kestu::Sys {
namespace {
using Map = std::map<std::string, std::string, std::less<>>;
struct State {
    std::mutex mutex;  // a device delivers fetch completions on another thread
    Map defaults;
    Map active;
    Map lastFetched;  // the cache a fetch within its maximum age answers from
    std::optional<rt::DateTime> lastFetchUtc;
    bool pending = false;  // fetched values not yet activated
};
State& S() {
    static State s;
    return s;
}

// The file's texts; nullopt when there is no file or it is not an object of texts.
std::optional<Map> ReadFile() {
    const std::filesystem::path file = rt::Paths::PersistentDataFolder() / "remote_config.json";
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be checked counts as a missing file.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    const std::optional<std::string> text = rt::Resources::ReadFile(file);
    nlohmann::json doc = text ? rt::ParseJsonShallow(*text) : nlohmann::json();
    if (!doc.is_object()) {
        Log::Error("Remote configuration: " + file.filename().string() + " is not a JSON object; using the defaults");
        return std::nullopt;
    }
    Map values;
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) values[key] = value.get<std::string>();
        else Log::Warning("Remote configuration: \"" + key + "\" is not a text; ignored");
    }
    return values;
}
}  // namespace

void RemoteConfig::SetDefaults(Map defaults) {
    std::lock_guard lock(S().mutex);
    S().defaults = std::move(defaults);
}

void RemoteConfig::Fetch() {
    std::optional<Map> values = ReadFile();
    std::lock_guard lock(S().mutex);
    // With no usable file the active set becomes empty, so lookups fall through to the defaults.
    S().active = values ? std::move(*values) : Map{};
    S().pending = false;
}

void RemoteConfig::Fetch(std::chrono::seconds maxCacheAge, std::function<void(bool)> onComplete) {
    const rt::DateTime now = rt::Clock::UtcNow();
    bool success = false;
    {
        std::unique_lock lock(S().mutex);
        State& s = S();
        const int64_t maxTicks = static_cast<int64_t>(maxCacheAge.count()) * rt::DateTime::TICKS_PER_SECOND;
        // With a maximum age of 3600 seconds, a fetch 600 seconds old is reused and one exactly
        // 3600 seconds old is not. A clock set back before the last fetch also leads to a new
        // read.
        if (s.lastFetchUtc && now.Ticks() >= s.lastFetchUtc->Ticks() && now.Ticks() - s.lastFetchUtc->Ticks() < maxTicks) {
            s.pending = true;
            success = true;
        } else {
            // The file is read without the lock so that GetString on another thread need not wait
            // for the disk.
            lock.unlock();
            std::optional<Map> values = ReadFile();
            lock.lock();
            if (values) {
                s.lastFetched = std::move(*values);
                s.lastFetchUtc = now;
                s.pending = true;
                success = true;
            }
        }
    }
    // Runs after the lock is released: the mutex is not recursive, and the callback may call
    // Activate, which locks it again.
    if (onComplete) onComplete(success);
}

bool RemoteConfig::Activate() {
    std::lock_guard lock(S().mutex);
    if (!S().pending) return false;
    // A copy, because later fetches within the maximum age still answer from lastFetched.
    S().active = S().lastFetched;
    S().pending = false;
    return true;
}

std::string RemoteConfig::GetString(std::string_view key) {
    std::lock_guard lock(S().mutex);
    // A key that is active with an empty text still wins over its default.
    if (auto it = S().active.find(key); it != S().active.end()) return it->second;
    if (auto it = S().defaults.find(key); it != S().defaults.end()) return it->second;
    return {};
}

void RemoteConfig::Reset() {
    std::lock_guard lock(S().mutex);
    S().defaults.clear();
    S().active.clear();
    S().lastFetched.clear();
    S().lastFetchUtc.reset();
    S().pending = false;
}

}  // namespace Kestu::Sys
