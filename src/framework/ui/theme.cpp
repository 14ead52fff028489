/*
 * Resolves colour names to a theme's colours, trying a separate night entry first when it is not
 * daylight. Initialize has to run before named lookups, as they read the dictionary it builds and
 * not the authored list.
 */
#include "framework/ui/theme.h"

#include "runtime/template/type_registry.h"

namespace Kestu::UI {

void Theme::Initialize() {
    // emplace does not overwrite, so without clearing, a second run would keep old colours for
    // names already present.
    m_namedColorDict.clear();
    for (const ColorDefine& c : m_namedColor) m_namedColorDict.emplace(c.m_name, c.m_color);
}

rt::Color Theme::GetNamedColor(std::string_view name) const {
    if (name.empty()) return m_mainColor;
    const auto it = m_namedColorDict.find(std::string(name));
    return it == m_namedColorDict.end() ? rt::Color::White() : it->second;
}

rt::Color Theme::GetNamedColor(std::string_view name, bool daylight) const {
    if (!daylight) {
        std::string night(name.empty() ? MAIN_COLOR_NAME : name);
        night += NIGHT_SUFFIX;
        if (const auto it = m_namedColorDict.find(night); it != m_namedColorDict.end()) return it->second;
    }
    // The original name is passed on, so an empty one still ends at m_mainColor and not at a
    // dictionary entry called "main".
    return GetNamedColor(name);
}

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::ColorDefine, "Kestu.UI.ColorDefine") {
    type.Field("m_name", &Kestu::UI::ColorDefine::m_name);
    type.Field("m_color", &Kestu::UI::ColorDefine::m_color);
}
RT_REGISTER_TYPE(Kestu::UI::Theme, "Kestu.UI.Theme") {
    type.Field("m_name", &Kestu::UI::Theme::m_name);
    type.Field("m_mainColor", &Kestu::UI::Theme::m_mainColor);
    type.Field("m_namedColor", &Kestu::UI::Theme::m_namedColor);
}
