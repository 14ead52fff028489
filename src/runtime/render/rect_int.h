#pragma once
#include <algorithm>

namespace rt {

// A rectangle of whole pixels: x, y is the top-left pixel (y down, as in images and the frame).
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;

    int XMax() const { return x + width; }
    int YMax() const { return y + height; }
    bool Empty() const { return width <= 0 || height <= 0; }
    RectInt Intersect(const RectInt& o) const {
        int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        int x1 = std::min(XMax(), o.XMax()), y1 = std::min(YMax(), o.YMax());
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    bool operator==(const RectInt&) const = default;
};

}  // namespace rt
