#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "framework/generic/system_behaviour.h"
#include "framework/ui/theme.h"

namespace Kestu::UI {

// Holds the colour themes, remembers the chosen one in the settings store and announces every
// change with THEME_ON_UPDATED.
class ThemeManager : public Generic::SystemBehaviour<ThemeManager> {
public:
    static constexpr std::string_view ClassName() { return "Kestu.UI.ThemeManager"; }
    static constexpr std::string_view ON_UPDATED = "THEME_ON_UPDATED";
    static constexpr std::string_view THEME_KEY = "dururavevuz.theme";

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
    static void ResetSettings();

    // Reads m_default and m_themes from the "ThemeManager" section of a configuration asset (the
    // start-up scene's values while scenes are built in code). Call it before the object wakes.
    bool LoadConfiguration(std::string_view resourcePath);

protected:
    void OnAwakeSingleton() override;

private:
    size_t Clamp(int32_t index) const;
    size_t m_current = SIZE_MAX;
};

}  // namespace Kestu::UI
