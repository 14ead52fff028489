/*
 * Picks the desktop window's rectangle and turns it to and from one line of text, so that a place
 * parsed from an earlier run can be offered to Choose again.
 */
#include "runtime/render/window_placement.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace rt {

RectInt WindowPlacement::Choose(const RectInt& usable, glm::ivec2 preferred, const std::optional<RectInt>& saved) {
    if (saved && saved->width >= kMinimum.x && saved->height >= kMinimum.y && saved->width <= usable.width &&
        saved->height <= usable.height) {
        RectInt r = *saved;
        // The size test above keeps each upper bound at or over its lower one, which std::clamp
        // requires.
        r.x = std::clamp(r.x, usable.x, usable.XMax() - r.width);
        r.y = std::clamp(r.y, usable.y, usable.YMax() - r.height);
        return r;
    }
    // The tallest 9:16 window inside the share of the area, no taller than preferred.
    const float maxH = std::min(usable.height * kMaxShare, usable.width * kMaxShare * 16.0f / 9.0f);
    // With a usable area of 1920x1080 and 540x960 preferred, maxH is about 972, so h stays 960, w
    // becomes 540 and the window opens at 690,60.
    const int h = int(std::floor(std::min(float(preferred.y), maxH)));
    const int w = int(std::floor(float(h) * 9.0f / 16.0f));
    return {usable.x + (usable.width - w) / 2, usable.y + (usable.height - h) / 2, w, h};
}

std::string WindowPlacement::Format(const RectInt& r) {
    std::ostringstream out;
    out << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height << '\n';
    return out.str();
}

std::optional<RectInt> WindowPlacement::Parse(const std::string& text) {
    std::istringstream in(text);
    RectInt r;
    if (!(in >> r.x >> r.y >> r.width >> r.height) || r.width <= 0 || r.height <= 0) return std::nullopt;
    return r;
}

}  // namespace rt
