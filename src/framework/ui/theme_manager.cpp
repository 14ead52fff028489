/*
 * Owns the theme list and the index of the current theme. Waking runs Initialize, which prepares
 * each theme and then goes through Set, the one place that changes the index, stores it and
 * broadcasts. Until Set has succeeded, the index lies outside the list and colour lookups by name
 * return white.
 */
#include "framework/ui/theme_manager.h"

#include "framework/core/log.h"
#include "runtime/core/messenger.h"
#include "runtime/storage/settings_store.h"

namespace Kestu::UI {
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
    // Going through Set also writes the default to the store, so from then on the stored choice
    // outranks m_default until ResetSettings deletes it.
    Set(store.HasKey(THEME_KEY) ? store.GetInt(THEME_KEY, m_default) : m_default);
}

size_t ThemeManager::Clamp(int32_t index) const {
    if (index < 0) return 0;
    // Needs a non-empty list, because size() - 1 would wrap around at zero; both callers check
    // first. With three themes, 7 becomes 2.
    return std::min(static_cast<size_t>(index), m_themes.size() - 1);
}

void ThemeManager::Set(int32_t index) {
    if (m_themes.empty()) {
        Log::Error("ThemeManager has no themes");
        return;
    }
    m_current = Clamp(index);
    rt::SettingsStore::Current().SetInt(THEME_KEY, static_cast<int32_t>(m_current));
    // Comes after m_current is updated because listeners read the current theme while handling the
    // broadcast.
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

rt::Color ThemeManager::GetNamedColor(std::string_view name, bool daylight) const {
    const Theme* theme = Current();
    return theme ? theme->GetNamedColor(name, daylight) : rt::Color::White();
}

// Removes only the stored index; the current theme stays in use until Initialize or Set runs
// again.
void ThemeManager::ResetSettings() { rt::SettingsStore::Current().DeleteKey(THEME_KEY); }

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::ThemeManager, "Kestu.UI.ThemeManager") {
    type.Field("m_default", &Kestu::UI::ThemeManager::m_default);
    type.Field("m_themes", &Kestu::UI::ThemeManager::m_themes);
    type.Operation("Set", &Kestu::UI::ThemeManager::Set);
}
