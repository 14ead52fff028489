#include "runtime/input/screen.h"

#include <algorithm>

#include <glm/common.hpp>

namespace rt {

Rect Screen::SafeArea() {
    const Rect full{0, 0, static_cast<float>(s_size.x), static_cast<float>(s_size.y)};
    if (!s_safeArea) return full;
    // A safe area larger than the screen (a stale value after a resize) is cut to it.
    const float x0 = std::clamp(s_safeArea->x, 0.0f, full.width), y0 = std::clamp(s_safeArea->y, 0.0f, full.height);
    const float x1 = std::clamp(s_safeArea->XMax(), x0, full.width), y1 = std::clamp(s_safeArea->YMax(), y0, full.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Screen::SetSize(glm::ivec2 pixels) { s_size = glm::max(pixels, glm::ivec2(1)); }

void Screen::Reset() {
    s_size = {1080, 1920};
    s_dpi = 96.0f;
    s_safeArea.reset();
}

int Screen::CentimetresToPixels(float cm) { return static_cast<int>(cm * s_dpi / 2.54f); }

}  // namespace rt
