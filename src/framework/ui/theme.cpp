#include "framework/ui/theme.h"

namespace Kestu::UI {

void Theme::Initialize() {
    m_namedColorDict.clear();
    for (const ColorDefine& c : m_namedColor) m_namedColorDict.emplace(c.m_name, c.m_color);
}

rt::Color Theme::GetNamedColor(std::string_view name) const {
    if (name.empty()) return m_mainColor;
    const auto it = m_namedColorDict.find(std::string(name));
    return it == m_namedColorDict.end() ? rt::Color::White() : it->second;
}

}  // namespace Kestu::UI
