#include "framework/ui/theme_manager.h"

#include <nlohmann/json.hpp>

#include "framework/core/log.h"
#include "runtime/core/messenger.h"
#include "runtime/core/resources.h"
#include "runtime/storage/settings_store.h"

namespace Kestu::UI {
namespace {
std::optional<rt::Color> ParseHex(const nlohmann::json& v) {
    if (!v.is_string()) return std::nullopt;
    const std::string s = v.get<std::string>();
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    return rt::Color::FromHex(value);
}
}  // namespace

void ThemeManager::OnAwakeSingleton() {
    SystemBehaviour::OnAwakeSingleton();
    Initialize(nullptr);
}

void ThemeManager::Initialize(std::function<void(bool)> callback) {
    for (size_t i = 0; i < m_themes.size(); ++i) {
        m_themes[i].m_index = static_cast<int32_t>(i);
        m_themes[i].Initialize();
    }
    const rt::SettingsStore& store = rt::SettingsStore::Current();
    Set(store.HasKey(THEME_KEY) ? store.GetInt(THEME_KEY, m_default) : m_default);
}

size_t ThemeManager::Clamp(int32_t index) const {
    if (index < 0) return 0;
    return std::min(static_cast<size_t>(index), m_themes.size() - 1);
}

void ThemeManager::Set(int32_t index) {
    if (m_themes.empty()) {
        Log::Error("ThemeManager has no themes");
        return;
    }
    m_current = Clamp(index);
    rt::SettingsStore::Current().SetInt(THEME_KEY, static_cast<int32_t>(m_current));
    rt::Messenger::Broadcast(ON_UPDATED, rt::Messenger::Mode::Optional);
}

rt::Color ThemeManager::GetMainColor(int32_t index) const {
    if (m_themes.empty()) return rt::Color::White();
    return m_themes[Clamp(index)].m_mainColor;
}

rt::Color ThemeManager::GetNamedColor(std::string_view name) const {
    const Theme* theme = Current();
    return theme ? theme->GetNamedColor(name) : rt::Color::White();
}

void ThemeManager::ResetSettings() { rt::SettingsStore::Current().DeleteKey(THEME_KEY); }

bool ThemeManager::LoadConfiguration(std::string_view resourcePath) {
    const std::string where(resourcePath);
    const std::optional<std::string> text = rt::Resources::LoadText(resourcePath);
    nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    const auto section = doc.is_object() ? doc.find("ThemeManager") : doc.end();
    if (!doc.is_object() || section == doc.end() || !section->is_object()) {
        Log::Error(where + ": no \"ThemeManager\" object");
        return false;
    }
    const nlohmann::json& s = *section;
    if (s.contains("m_default") && s["m_default"].is_number_integer()) m_default = s["m_default"].get<int32_t>();
    const auto list = s.find("m_themes");
    if (list == s.end() || !list->is_array() || list->empty()) {
        Log::Error(where + ": ThemeManager.m_themes must list at least one theme");
        return false;
    }
    std::vector<Theme> themes;
    bool ok = true;
    for (const nlohmann::json& t : *list) {
        Theme theme;
        const std::optional<rt::Color> main = t.is_object() && t.contains("m_mainColor") ? ParseHex(t["m_mainColor"]) : std::nullopt;
        if (!main || !t.contains("m_name") || !t["m_name"].is_string()) {
            Log::Error(where + ": a theme needs m_name and m_mainColor \"#RRGGBB\"; skipped");
            ok = false;
            continue;
        }
        theme.m_name = t["m_name"].get<std::string>();
        theme.m_mainColor = *main;
        for (const nlohmann::json& c : t.value("m_namedColor", nlohmann::json::array())) {
            const std::optional<rt::Color> color = c.is_object() && c.contains("m_color") ? ParseHex(c["m_color"]) : std::nullopt;
            if (!color || !c.contains("m_name") || !c["m_name"].is_string()) {
                Log::Error(where + ": theme " + theme.m_name + " has a named colour without m_name or m_color; skipped");
                ok = false;
                continue;
            }
            theme.m_namedColor.push_back({c["m_name"].get<std::string>(), *color});
        }
        themes.push_back(std::move(theme));
    }
    if (themes.empty()) return false;
    m_themes = std::move(themes);
    return ok;
}

}  // namespace Kestu::UI
