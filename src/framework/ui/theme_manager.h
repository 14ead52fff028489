#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "framework/generic/system_behaviour.h"
#include "framework/ui/theme.h"
#include "runtime/template/type_registry.h"

namespace Kestu::UI {

// Holds the colour themes, remembers the chosen one in the settings store and announces every
// change with THEME_ON_UPDATED.
class ThemeManager : public Generic::SystemBehaviour<ThemeManager> {
public:
    RT_COMPONENT(ThemeManager);
    static constexpr std::string_view ClassName() { return "Kestu.UI.ThemeManager"; }
    static constexpr std::string_view ON_UPDATED = "THEME_ON_UPDATED";
    static constexpr std::string_view THEME_KEY = "dururavevuz.theme";
    // Sent by the day/night switches once the option is written; theme appliers follow it too.
    static constexpr std::string_view LIGHT_ON_UPDATED = "UPDATE_OPTION_LIGHT";

    int32_t m_default = 0;
    std::vector<Theme> m_themes;

    // Numbers the themes, builds their colour maps and restores the stored choice (or m_default).
    // Runs when the manager wakes; the callback is not used.
    void Initialize(std::function<void(bool)> callback) override;
    // Chooses the theme at index clamped to the list, stores the index and broadcasts ON_UPDATED.
    void Set(int32_t index);

    const Theme* Current() const { return m_current < m_themes.size() ? &m_themes[m_current] : nullptr; }
    int32_t CurrentIndex() const { return Current() ? Current()->m_index : 0; }
    rt::Color GetMainColor(int32_t index) const;
    rt::Color GetNamedColor(std::string_view name) const;
    // The colour for the day or the night mode (see Theme).
    rt::Color GetNamedColor(std::string_view name, bool daylight) const;
    static void ResetSettings();


protected:
    void OnAwakeSingleton() override;

private:
    size_t Clamp(int32_t index) const;
    size_t m_current = SIZE_MAX;
};

}  // namespace Kestu::UI
