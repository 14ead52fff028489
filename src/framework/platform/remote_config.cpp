#include "framework/platform/remote_config.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "framework/core/log.h"
#include "runtime/core/paths.h"
#include "runtime/core/resources.h"

namespace Kestu::Sys {
namespace {
using Map = std::map<std::string, std::string, std::less<>>;
Map& Defaults() {
    static Map m;
    return m;
}
Map& Fetched() {
    static Map m;
    return m;
}
}  // namespace

void RemoteConfig::SetDefaults(Map defaults) { Defaults() = std::move(defaults); }

void RemoteConfig::Fetch() {
    Fetched().clear();
    const std::filesystem::path file = rt::Paths::PersistentDataFolder() / "remote_config.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    const std::optional<std::string> text = rt::Resources::ReadFile(file);
    nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_object()) {
        Log::Error("Remote configuration: " + file.filename().string() + " is not a JSON object; using the defaults");
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) Fetched()[key] = value.get<std::string>();
        else Log::Warning("Remote configuration: \"" + key + "\" is not a text; ignored");
    }
}

std::string RemoteConfig::GetString(std::string_view key) {
    if (auto it = Fetched().find(key); it != Fetched().end()) return it->second;
    if (auto it = Defaults().find(key); it != Defaults().end()) return it->second;
    return {};
}

void RemoteConfig::Reset() {
    Defaults().clear();
    Fetched().clear();
}

}  // namespace Kestu::Sys
