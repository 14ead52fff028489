#pragma once
#include <string>

#include "runtime/render/color.h"

namespace Kestu::UI {

// One named colour of a theme.
struct ColorDefine {
    std::string m_name;
    rt::Color m_color;
};

}  // namespace Kestu::UI
