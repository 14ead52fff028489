#pragma once
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "runtime/render/rect_int.h"

namespace rt {

// Where the desktop window opens. A first window is a phone's shape (9:16) at the preferred size,
// shrunk to at most 90 % of the usable area of the display and centred on it; a remembered place
// is kept when it still fits that area (moved back inside it if it hangs over an edge).
struct WindowPlacement {
    static constexpr float kMaxShare = 0.9f;
    static constexpr glm::ivec2 kMinimum{180, 320};

    static RectInt Choose(const RectInt& usable, glm::ivec2 preferred, const std::optional<RectInt>& saved);

    // "x y width height" in points, as kept in a small file between runs.
    static std::string Format(const RectInt& r);
    static std::optional<RectInt> Parse(const std::string& text);
};

}  // namespace rt
