#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/ui/color_define.h"
#include "runtime/render/color.h"

namespace Kestu::UI {

// A colour theme: a main colour and further colours by name.
class Theme {
public:
    std::string m_name;
    rt::Color m_mainColor;
    std::vector<ColorDefine> m_namedColor;
    int32_t m_index = 0;  // assigned by the manager at start-up
    std::unordered_map<std::string, rt::Color> m_namedColorDict;

    // Builds the name map; a repeated name keeps its first colour.
    void Initialize();
    // Empty name: the main colour; a name of the theme: its colour; any other: opaque white, so a
    // misspelt name shows up on screen instead of vanishing.
    rt::Color GetNamedColor(std::string_view name) const;

    // At night a colour may have its own entry, the name followed by NIGHT_SUFFIX ("panel@night";
    // the main colour's is "main@night"); without one the day colour serves both modes.
    static constexpr std::string_view NIGHT_SUFFIX = "@night";
    static constexpr std::string_view MAIN_COLOR_NAME = "main";
    rt::Color GetNamedColor(std::string_view name, bool daylight) const;
};

}  // namespace Kestu::UI
